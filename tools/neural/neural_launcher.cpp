// SPDX-License-Identifier: GPL-3.0-or-later
// qvtool-neural, the neural engine's program, which qvtool draft runs for
// --engine neural. It binds none of the engine's libraries: it opens
// OpenBLAS and SentencePiece, then the engine's module, which uses them, so
// that the package only suggests them and a missing one is one line that
// names its package.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

struct EngineLibrary {
  const char* soname;
  const char* package;
};

const EngineLibrary libraries[] = {{QV_OPENBLAS_SONAME, QV_OPENBLAS_PACKAGE},
                                   {QV_SENTENCEPIECE_SONAME, QV_SENTENCEPIECE_PACKAGE}};

// The module beside the program in the build folder, or where the
// installation puts it relative to the program.
std::string ModulePath() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string folder = length > 0 ? std::string(self, size_t(length)) : std::string("./qvtool-neural");
  folder.erase(folder.rfind('/') + 1);
  std::string beside = folder + QV_NEURAL_MODULE;
  if (access(beside.c_str(), R_OK) == 0) return beside;
  return folder + QV_NEURAL_MODULE_FROM_PROGRAM;
}

}  // namespace

int main(int argc, char** argv) {
  // OpenBLAS starts its threads as it is loaded; the engine runs its batches
  // on threads of its own, each wanting one of OpenBLAS's.
  setenv("OPENBLAS_NUM_THREADS", "1", 1);
  for (const EngineLibrary& library : libraries)
    if (!dlopen(library.soname, RTLD_NOW | RTLD_GLOBAL)) {
      std::fprintf(stderr, "qvtool-neural: the neural engine needs %s, of the Debian package %s: %s\n",
                   library.soname, library.package, dlerror());
      return 1;
    }
  std::string path = ModulePath();
  void* module = dlopen(path.c_str(), RTLD_NOW);
  auto* command = module ? reinterpret_cast<int (*)(int, char**)>(dlsym(module, "NeuralCommand")) : nullptr;
  if (!command) {
    std::fprintf(stderr, "qvtool-neural: cannot load the neural engine: %s\n", dlerror());
    return 1;
  }
  return command(argc, argv);
}
