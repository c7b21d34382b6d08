// SPDX-License-Identifier: GPL-3.0-or-later
// The calls qvtool makes into libzip, libxml2, SQLite and ICU, each
// forwarded to its library, which is opened at the first call. Binding them
// at start-up (with libcrypto behind them) took half of a short command such
// as `qvtool text`, which uses none of them.
#include "format_libraries.h"

#include <dlfcn.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sqlite3.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <type_traits>

namespace {

// Stands in for the functions qvtool calls in four shared libraries, so that none of them is bound
// before it is used. A forwarding function carries the library's own name; its first call goes
// through Resolve, which has Handle open the library and then looks the function up, and later
// calls use the pointer kept in a static. The enumerators index sonames, handles, openFailures and
// opened, so their order must match that of sonames, and libraryCount must stay last because it
// sizes the arrays. OpenFormatLibraries uses the same Handle to find a library that does not open
// before any forwarded call needs it.
enum Library { libzip, libxml2, libsqlite3, libicuuc, libraryCount };
// The sonames are the build's own, found when it was configured.
constexpr const char* sonames[libraryCount] = {QV_LIBZIP_SONAME, QV_LIBXML2_SONAME, QV_SQLITE3_SONAME, QV_ICUUC_SONAME};

// Null until Handle has opened the library, and null for good if that failed. The handles are not
// closed, because the function pointers kept by the forwarding functions point into the libraries.
void* handles[libraryCount];
// Written only inside the call_once of Handle, so it can be read without a lock once Handle has
// returned.
std::string openFailures[libraryCount];  // why a library could not be opened
// One flag for each library, so opening one does not open or wait for another.
std::once_flag opened[libraryCount];

// dlerror's text, which is null when it has none.
std::string LoaderError() {
  // dlerror clears its message as it returns it, so it is called once, straight after the failing
  // call, and its answer is kept for both the test and the copy.
  const char* error = dlerror();
  return error ? error : "unknown error";
}

// The library's handle, opened by whichever thread asks first; other threads asking for the same
// library wait until that is done. Null means that it could not be opened, with the reason in
// openFailures.
void* Handle(Library library) {
  // A failed dlopen does not throw, so call_once counts it as done: the library is not tried
  // again, and later calls get the same null and the same reason. For libxml2 the pointer is
  // replaced in here, before any forwarded call can hand out a string. xmlFree is a variable in
  // the library, so dlsym gives the address of the pointer, which has to be read through.
  std::call_once(opened[library], [library] {
    // RTLD_NOW makes a library with unresolved symbols fail here, where the reason can be kept,
    // and not in the middle of a later call. RTLD_LOCAL keeps its symbols out of the lookups of
    // libraries loaded afterwards.
    handles[library] = dlopen(sonames[library], RTLD_NOW | RTLD_LOCAL);
    if (!handles[library]) openFailures[library] = LoaderError();
    // libxml2 frees what it hands out through a pointer of its own.
    if (library == libxml2 && handles[library])
      if (void* free = dlsym(handles[library], "xmlFree")) xmlFree = *static_cast<xmlFreeFunc*>(free);
  });
  return handles[library];
}

// A call that cannot reach its library: the library vanished after the
// build, and the command did not ask OpenFormatLibraries first.
[[noreturn]] void Missing(const char* name, const std::string& why) {
  // The name here is that of the function wanted, not of the library; the reason after it tells
  // whether the library or just the function was not found.
  std::fprintf(stderr, "qvtool: %s is missing: %s\n", name, why.c_str());
  std::abort();
}

// Function is the plain function type, so the result is a pointer to it with the header's exact
// signature. It does not return on failure, so the forwarding functions need no check for null.
template <typename Function>
Function* Resolve(Library library, const char* name) {
  void* handle = Handle(library);
  if (!handle) Missing(name, openFailures[library]);
  // Searching by handle looks in the library and what it depends on, not in the program. That is
  // how the library's function is found and not the forwarding function of the same name, which
  // would call itself.
  void* symbol = dlsym(handle, name);
  if (!symbol) Missing(name, LoaderError());
  return reinterpret_cast<Function*>(symbol);
}

}  // namespace

// Opens in the order of the enumerators and stops at the first failure, leaving those before it
// open. Only the libraries are opened here; each function is still looked up at its own first
// call.
bool OpenFormatLibraries(std::string& problem) {
  for (int library = 0; library < libraryCount; ++library) {
    // A library that was opened before costs nothing more here, as Handle returns the handle it
    // kept.
    if (Handle(static_cast<Library>(library))) continue;
    problem = std::string("cannot open ") + sonames[library] + ": " + openFailures[library];
    return false;
  }
  return true;
}

// What a caller frees libxml2's strings with (the header's xmlFree): the
// library's own pointer once it is opened.
xmlFreeFunc xmlFree = std::free;

// A name as the library exports it: ICU's headers turn each of its names
// into the name with the library's version after it (u_isupper_72).
#define QV_EXPORTED(name) QV_QUOTED(name)
// The # operator quotes its argument as written, without expanding it. The step through
// QV_EXPORTED expands the name first: u_isupper becomes u_isupper_72, which is then quoted as
// "u_isupper_72".
#define QV_QUOTED(name) #name

// One call: the library's function, looked up once, with the same arguments.
#define QV_FORWARD(library, result, name, parameters, arguments)                     \
  extern "C" result name parameters {                                                \
    static decltype(&name) const function =                                          \
        Resolve<std::remove_pointer_t<decltype(&name)>>(library, QV_EXPORTED(name)); \
    return function arguments;                                                       \
  }

// Each entry must repeat the header's return and parameter types, since a different extern "C"
// declaration of the same name does not compile. The static inside each function is set once even
// when threads race to the first call. So the first u_isupper opens ICU and looks up its name, and
// the second goes straight through the pointer. An entry with a void result works as well, because
// C++ lets a void function return a void call. The arguments are a fixed list, so a function with
// variable arguments cannot be forwarded this way.
QV_FORWARD(libicuuc, int8_t, u_charType, (UChar32 a0), (a0))
QV_FORWARD(libicuuc, UBool, u_isalnum, (UChar32 a0), (a0))
QV_FORWARD(libicuuc, UBool, u_islower, (UChar32 a0), (a0))
QV_FORWARD(libicuuc, UBool, u_istitle, (UChar32 a0), (a0))
QV_FORWARD(libicuuc, UBool, u_isupper, (UChar32 a0), (a0))
QV_FORWARD(libicuuc, UChar*, u_strFromUTF8,
           (UChar * a0, int32_t a1, int32_t* a2, const char* a3, int32_t a4, UErrorCode* a5), (a0, a1, a2, a3, a4, a5))
QV_FORWARD(libicuuc, char*, u_strToUTF8,
           (char* a0, int32_t a1, int32_t* a2, const UChar* a3, int32_t a4, UErrorCode* a5), (a0, a1, a2, a3, a4, a5))
QV_FORWARD(libicuuc, UCaseMap*, ucasemap_open, (const char* a0, uint32_t a1, UErrorCode* a2), (a0, a1, a2))
QV_FORWARD(libicuuc, int32_t, ucasemap_utf8ToLower,
           (const UCaseMap* a0, char* a1, int32_t a2, const char* a3, int32_t a4, UErrorCode* a5),
           (a0, a1, a2, a3, a4, a5))
QV_FORWARD(libicuuc, const UNormalizer2*, unorm2_getNFCInstance, (UErrorCode * a0), (a0))
QV_FORWARD(libicuuc, int32_t, unorm2_normalize,
           (const UNormalizer2* a0, const UChar* a1, int32_t a2, UChar* a3, int32_t a4, UErrorCode* a5),
           (a0, a1, a2, a3, a4, a5))
QV_FORWARD(libxml2, htmlDocPtr, htmlReadMemory, (const char* a0, int a1, const char* a2, const char* a3, int a4),
           (a0, a1, a2, a3, a4))
QV_FORWARD(libsqlite3, int, sqlite3_bind_int, (sqlite3_stmt * a0, int a1, int a2), (a0, a1, a2))
QV_FORWARD(libsqlite3, int, sqlite3_bind_int64, (sqlite3_stmt * a0, int a1, sqlite3_int64 a2), (a0, a1, a2))
QV_FORWARD(libsqlite3, int, sqlite3_bind_text, (sqlite3_stmt * a0, int a1, const char* a2, int a3, void (*a4)(void*)),
           (a0, a1, a2, a3, a4))
QV_FORWARD(libsqlite3, int, sqlite3_busy_timeout, (sqlite3 * a0, int a1), (a0, a1))
QV_FORWARD(libsqlite3, int, sqlite3_close, (sqlite3 * a0), (a0))
QV_FORWARD(libsqlite3, int, sqlite3_column_bytes, (sqlite3_stmt * a0, int a1), (a0, a1))
QV_FORWARD(libsqlite3, sqlite3_int64, sqlite3_column_int64, (sqlite3_stmt * a0, int a1), (a0, a1))
QV_FORWARD(libsqlite3, int, sqlite3_column_count, (sqlite3_stmt * a0), (a0))
QV_FORWARD(libsqlite3, const unsigned char*, sqlite3_column_text, (sqlite3_stmt * a0, int a1), (a0, a1))
QV_FORWARD(libsqlite3, int, sqlite3_deserialize,
           (sqlite3 * a0, const char* a1, unsigned char* a2, sqlite3_int64 a3, sqlite3_int64 a4, unsigned a5),
           (a0, a1, a2, a3, a4, a5))
QV_FORWARD(libsqlite3, const char*, sqlite3_errmsg, (sqlite3 * a0), (a0))
QV_FORWARD(libsqlite3, const char*, sqlite3_errstr, (int a0), (a0))
QV_FORWARD(libsqlite3, int, sqlite3_exec,
           (sqlite3 * a0, const char* a1, int (*a2)(void*, int, char**, char**), void* a3, char** a4),
           (a0, a1, a2, a3, a4))
QV_FORWARD(libsqlite3, int, sqlite3_finalize, (sqlite3_stmt * a0), (a0))
QV_FORWARD(libsqlite3, void, sqlite3_free, (void* a0), (a0))
QV_FORWARD(libsqlite3, int, sqlite3_open_v2, (const char* a0, sqlite3** a1, int a2, const char* a3), (a0, a1, a2, a3))
QV_FORWARD(libsqlite3, int, sqlite3_prepare_v2,
           (sqlite3 * a0, const char* a1, int a2, sqlite3_stmt** a3, const char** a4), (a0, a1, a2, a3, a4))
QV_FORWARD(libsqlite3, int, sqlite3_reset, (sqlite3_stmt * a0), (a0))
QV_FORWARD(libsqlite3, unsigned char*, sqlite3_serialize,
           (sqlite3 * a0, const char* a1, sqlite3_int64* a2, unsigned int a3), (a0, a1, a2, a3))
QV_FORWARD(libsqlite3, int, sqlite3_step, (sqlite3_stmt * a0), (a0))
QV_FORWARD(libxml2, xmlNodePtr, xmlDocGetRootElement, (const xmlDoc* a0), (a0))
QV_FORWARD(libxml2, void, xmlFreeDoc, (xmlDocPtr a0), (a0))
QV_FORWARD(libxml2, xmlAttrPtr, xmlHasProp, (const xmlNode* a0, const xmlChar* a1), (a0, a1))
QV_FORWARD(libxml2, xmlChar*, xmlNodeListGetString, (xmlDocPtr a0, const xmlNode* a1, int a2), (a0, a1, a2))
QV_FORWARD(libxml2, xmlDocPtr, xmlReadMemory, (const char* a0, int a1, const char* a2, const char* a3, int a4),
           (a0, a1, a2, a3, a4))
QV_FORWARD(libxml2, void, xmlSetExternalEntityLoader, (xmlExternalEntityLoader a0), (a0))
QV_FORWARD(libzip, int, zip_close, (zip_t * a0), (a0))
QV_FORWARD(libzip, void, zip_discard, (zip_t * a0), (a0))
QV_FORWARD(libzip, void, zip_error_fini, (zip_error_t * a0), (a0))
QV_FORWARD(libzip, void, zip_error_init, (zip_error_t * a0), (a0))
QV_FORWARD(libzip, void, zip_error_init_with_code, (zip_error_t * a0, int a1), (a0, a1))
QV_FORWARD(libzip, const char*, zip_error_strerror, (zip_error_t * a0), (a0))
QV_FORWARD(libzip, int, zip_fclose, (zip_file_t * a0), (a0))
QV_FORWARD(libzip, zip_int64_t, zip_file_add, (zip_t * a0, const char* a1, zip_source_t* a2, zip_flags_t a3),
           (a0, a1, a2, a3))
QV_FORWARD(libzip, zip_file_t*, zip_fopen, (zip_t * a0, const char* a1, zip_flags_t a2), (a0, a1, a2))
QV_FORWARD(libzip, zip_int64_t, zip_fread, (zip_file_t * a0, void* a1, zip_uint64_t a2), (a0, a1, a2))
QV_FORWARD(libzip, const char*, zip_get_name, (zip_t * a0, zip_uint64_t a1, zip_flags_t a2), (a0, a1, a2))
QV_FORWARD(libzip, zip_int64_t, zip_get_num_entries, (zip_t * a0, zip_flags_t a1), (a0, a1))
QV_FORWARD(libzip, zip_int64_t, zip_name_locate, (zip_t * a0, const char* a1, zip_flags_t a2), (a0, a1, a2))
QV_FORWARD(libzip, zip_t*, zip_open, (const char* a0, int a1, int* a2), (a0, a1, a2))
QV_FORWARD(libzip, zip_t*, zip_open_from_source, (zip_source_t * a0, int a1, zip_error_t* a2), (a0, a1, a2))
QV_FORWARD(libzip, zip_source_t*, zip_source_buffer, (zip_t * a0, const void* a1, zip_uint64_t a2, int a3),
           (a0, a1, a2, a3))
QV_FORWARD(libzip, zip_source_t*, zip_source_buffer_create, (const void* a0, zip_uint64_t a1, int a2, zip_error_t* a3),
           (a0, a1, a2, a3))
QV_FORWARD(libzip, int, zip_source_close, (zip_source_t * a0), (a0))
QV_FORWARD(libzip, void, zip_source_free, (zip_source_t * a0), (a0))
QV_FORWARD(libzip, void, zip_source_keep, (zip_source_t * a0), (a0))
QV_FORWARD(libzip, int, zip_source_open, (zip_source_t * a0), (a0))
QV_FORWARD(libzip, zip_int64_t, zip_source_read, (zip_source_t * a0, void* a1, zip_uint64_t a2), (a0, a1, a2))
QV_FORWARD(libzip, int, zip_source_seek, (zip_source_t * a0, zip_int64_t a1, int a2), (a0, a1, a2))
QV_FORWARD(libzip, zip_int64_t, zip_source_tell, (zip_source_t * a0), (a0))
QV_FORWARD(libzip, int, zip_stat, (zip_t * a0, const char* a1, zip_flags_t a2, zip_stat_t* a3), (a0, a1, a2, a3))
QV_FORWARD(libzip, void, zip_stat_init, (zip_stat_t * a0), (a0))
QV_FORWARD(libzip, const char*, zip_strerror, (zip_t * a0), (a0))
