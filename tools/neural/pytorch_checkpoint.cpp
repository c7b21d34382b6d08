// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a PyTorch checkpoint: the zip's directory, the pickle, the storages.
#include "pytorch_checkpoint.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

using Bytes = const unsigned char*;

// The highest index is the most significant byte, so the loop runs from the end down: 50 4b 05 06
// gives 0x06054b50. At most four bytes fit the result, and the caller must have checked that they
// lie within the data.
uint32_t Little(Bytes at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

// Offset counts from the start of the archive to the member's first data byte, past its local
// header. ReadZipDirectory keeps only ranges that lie within the file, so later code slices the
// mapping by them without another check.
struct Member {
  size_t offset = 0, size = 0;
};

// The stored members of the archive by name; false where it is not a zip
// archive or a member is compressed or lies past the file.
bool ReadZipDirectory(Bytes data, size_t size, std::map<std::string, Member>& members, std::string& problem) {
  // An end record without a comment is 22 bytes, so nothing shorter can be an archive, and the
  // subtraction below cannot wrap.
  if (size < 22) return problem = "not a zip archive", false;
  size_t end = size - 22;
  // The end record may be followed by a comment of up to 65535 bytes, so its signature is sought
  // backwards from the last place it could stand. The search gives up once it is further from the
  // end than the longest comment allows.
  while (Little(data + end, 4) != 0x06054b50) {
    if (end == 0 || size - end > 22 + 65535) return problem = "not a zip archive", false;
    --end;
  }
  // These are size_t so that the sums of 32-bit offsets and lengths below do not wrap at 32 bits
  // on a 64-bit machine.
  size_t count = Little(data + end + 10, 2), at = Little(data + end + 16, 4);
  for (size_t i = 0; i < count; ++i) {
    // The fixed 46 bytes of an entry are checked before a field of it is read; the name after them
    // gets its own check once its length is known.
    if (at + 46 > size || Little(data + at, 4) != 0x02014b50) return problem = "its zip directory is damaged", false;
    size_t method = Little(data + at + 10, 2), stored = Little(data + at + 20, 4);
    size_t nameLength = Little(data + at + 28, 2), extra = Little(data + at + 30, 2), comment = Little(data + at + 32, 2);
    size_t local = Little(data + at + 42, 4);
    if (at + 46 + nameLength > size) return problem = "its zip directory is damaged", false;
    std::string name(reinterpret_cast<const char*>(data + at + 46), nameLength);
    // Tensors point straight into the mapped file, which works only where the member's bytes are
    // the values themselves.
    if (method != 0) return problem = "member " + name + " is compressed", false;
    if (local + 30 > size || Little(data + local, 4) != 0x04034b50) return problem = "member " + name + " is damaged", false;
    // The lengths of the name and the extra field are taken from the local header, not from the
    // directory entry: the two extra fields may differ, as PyTorch pads the local one to align a
    // storage.
    size_t begin = local + 30 + Little(data + local + 26, 2) + Little(data + local + 28, 2);
    // Testing begin first keeps size - begin from wrapping. The words "cut short" at the start of
    // the problem are what ReadPytorchCheckpoint looks for when it picks the kind of fault, so
    // they must stay there.
    if (begin > size || stored > size - begin) return problem = "cut short: member " + name + " ends past the file", false;
    members[name] = {begin, stored};
    at += 46 + nameLength + extra + comment;
  }
  return true;
}

// A value of the pickle: only the kinds a saved dictionary of tensors has.
struct Value;
using ValuePointer = std::shared_ptr<Value>;
// Marks are kept as stack heights in Unpickler::marks, not as values among these.
enum class ValueKind { none, boolean, integer, real, text, tuple, list, dict, global, storage, tensor, mark };
// One struct serves every kind, and kind says which fields mean something. Values are shared by
// pointer, so a dictionary that is on the stack and in the memo is one object, and entries added
// through one are seen through the other.
struct Value {
  ValueKind kind = ValueKind::none;
  // An integer's number, a boolean's 0 or 1, a real cut to its whole part, or a tensor's offset
  // into its storage, counted in values and not in bytes.
  int64_t integer = 0;
  std::string text;                   // a string, a global's "module name", a storage's key
  std::vector<ValuePointer> items;    // a tuple's or a list's
  std::vector<std::pair<ValuePointer, ValuePointer>> entries;  // a dict's
  // A storage's element type, and a tensor's storage, offset, shape and strides.
  std::string type;
  ValuePointer storage;
  // Strides count values too: a step of one along dimension d moves strides[d] floats through the
  // storage.
  std::vector<int64_t> shape, strides;
};

ValuePointer Make(ValueKind kind) {
  auto value = std::make_shared<Value>();
  value->kind = kind;
  return value;
}

// The machine's state: Run reads an operation at data[at] and hands those it does not know to
// Combine, which calls Reduce for a function call. Each returns false with problem set. The
// position at never passes size, which is what lets Need subtract without wrapping.
struct Unpickler {
  Bytes data = nullptr;
  size_t size = 0, at = 0;
  std::vector<ValuePointer> stack;
  std::vector<size_t> marks;
  std::map<uint32_t, ValuePointer> memo;
  std::string problem;

  bool Need(size_t count) {
    if (size - at >= count) return true;
    problem = "its pickle ends too soon";
    return false;
  }
  // Null on an empty stack, so callers test the pointer before they use it.
  ValuePointer Pop() {
    if (stack.empty()) return nullptr;
    ValuePointer value = stack.back();
    stack.pop_back();
    return value;
  }
  // Takes what was pushed since the last mark, in order, and drops the mark: with five values and
  // a mark at 2 it returns the last three and leaves two. Without a mark it takes the whole stack.
  // The height is clamped since pops may have gone below the mark.
  std::vector<ValuePointer> PopToMark() {
    size_t mark = marks.empty() ? 0 : marks.back();
    if (!marks.empty()) marks.pop_back();
    std::vector<ValuePointer> items(stack.begin() + long(std::min(mark, stack.size())), stack.end());
    stack.resize(std::min(mark, stack.size()));
    return items;
  }
  ValuePointer Integer(int64_t number) {
    ValuePointer value = Make(ValueKind::integer);
    value->integer = number;
    return value;
  }
  // Reads from the current position, so the length prefix must already be passed. Null, with
  // problem set, where the bytes run out.
  ValuePointer Text(size_t length) {
    if (!Need(length)) return nullptr;
    ValuePointer value = Make(ValueKind::text);
    value->text.assign(reinterpret_cast<const char*>(data + at), length);
    at += length;
    return value;
  }
  bool Reduce(const ValuePointer& callable, const ValuePointer& arguments);
  bool Combine(unsigned char op);
  bool Run(ValuePointer& result);
};

// Nothing is imported or called: the function's name is compared with the three known ones and the
// value it would build is pushed. Any other name stops the reading.
bool Unpickler::Reduce(const ValuePointer& callable, const ValuePointer& arguments) {
  if (!callable || callable->kind != ValueKind::global || !arguments || arguments->kind != ValueKind::tuple) {
    problem = "its pickle calls what is not a known function";
    return false;
  }
  const std::vector<ValuePointer>& args = arguments->items;
  const std::string& name = callable->text;
  // The dictionary starts empty; its entries arrive later through the operations 's' and 'u'.
  if (name == "collections OrderedDict") {
    stack.push_back(Make(ValueKind::dict));
    return true;
  }
  // A parameter wraps a tensor that was already rebuilt as its first argument; the rest is of no
  // use for translating.
  if (name == "torch._utils _rebuild_parameter" && !args.empty()) {
    stack.push_back(args[0]);
    return true;
  }
  // The arguments are the storage, the offset, the shape and the strides, in that order; any after
  // these four are ignored.
  if (name == "torch._utils _rebuild_tensor_v2" && args.size() >= 4 && args[0] && args[0]->kind == ValueKind::storage &&
      args[1]->kind == ValueKind::integer && args[2]->kind == ValueKind::tuple && args[3]->kind == ValueKind::tuple) {
    ValuePointer tensor = Make(ValueKind::tensor);
    tensor->storage = args[0];
    tensor->integer = args[1]->integer;
    for (const ValuePointer& extent : args[2]->items) tensor->shape.push_back(extent->integer);
    for (const ValuePointer& stride : args[3]->items) tensor->strides.push_back(stride->integer);
    stack.push_back(tensor);
    return true;
  }
  problem = "its pickle calls " + name + ", which a dictionary of tensors does not";
  return false;
}

// The operations that build lists, tuples, dictionaries and tensors from
// the values on the stack; false with the problem for any other.
bool Unpickler::Combine(unsigned char op) {
  switch (op) {
    case 't': {
      ValuePointer tuple = Make(ValueKind::tuple);
      tuple->items = PopToMark();
      stack.push_back(tuple);
      break;
    }
    // The operation itself tells the length: 0x86 less 0x84 makes a tuple of the top two values.
    case 0x85: case 0x86: case 0x87: {
      size_t count = size_t(op - 0x84);
      if (stack.size() < count) return problem = "its pickle is damaged", false;
      ValuePointer tuple = Make(ValueKind::tuple);
      tuple->items.assign(stack.end() - long(count), stack.end());
      stack.resize(stack.size() - count);
      stack.push_back(tuple);
      break;
    }
    case 'Q': {  // BINPERSID: ('storage', type, key, location, count)
      ValuePointer id = Pop();
      if (!id || id->kind != ValueKind::tuple || id->items.size() < 5 || id->items[1]->kind != ValueKind::global ||
          id->items[2]->kind != ValueKind::text)
        return problem = "its pickle names a storage it does not describe", false;
      // Only the element type and the key are kept. The bytes are found later, when
      // ReadPytorchCheckpoint looks up the member data/KEY.
      ValuePointer storage = Make(ValueKind::storage);
      storage->type = id->items[1]->text;
      storage->text = id->items[2]->text;
      stack.push_back(storage);
      break;
    }
    case 'R': {
      // The arguments lie above the callable, so they must be popped first; declarators in one
      // declaration are initialised from left to right.
      ValuePointer arguments = Pop(), callable = Pop();
      if (!Reduce(callable, arguments)) return false;
      break;
    }
    case 'b': Pop(); break;  // BUILD: a dictionary's metadata, which the weights do not need
    // 's' adds one pair from the top of the stack, 'u' all the pairs since the mark. Either way
    // the dictionary lies just below and stays on the stack.
    case 's': case 'u': {
      std::vector<ValuePointer> items;
      if (op == 's') {
        // Three values: the key, the value and the dictionary beneath them.
        if (stack.size() < 3) return problem = "its pickle is damaged", false;
        items.assign(stack.end() - 2, stack.end());
        stack.resize(stack.size() - 2);
      } else {
        items = PopToMark();
      }
      if (stack.empty() || stack.back()->kind != ValueKind::dict || items.size() % 2)
        return problem = "its pickle is damaged", false;
      // Keys and values alternate, hence the test for an even count above. A repeated key is kept
      // twice here; the later one wins when the tensors are stored by name.
      for (size_t i = 0; i < items.size(); i += 2) stack.back()->entries.emplace_back(items[i], items[i + 1]);
      break;
    }
    // 'a' appends one value and 'e' all since the mark, to the list that then lies on top.
    case 'a': case 'e': {
      std::vector<ValuePointer> items;
      if (op == 'a') {
        if (ValuePointer item = Pop()) items.push_back(item);
      } else {
        items = PopToMark();
      }
      if (stack.empty() || stack.back()->kind != ValueKind::list) return problem = "its pickle is damaged", false;
      stack.back()->items.insert(stack.back()->items.end(), items.begin(), items.end());
      break;
    }
    default:
      problem = "its pickle holds an operation (" + std::to_string(op) + ") a dictionary of tensors does not";
      return false;
  }
  return true;
}

// Succeeds only at the operation '.', with the one value left on the stack as the result. Each
// operand is checked with Need before it is read.
bool Unpickler::Run(ValuePointer& result) {
  while (Need(1)) {
    unsigned char op = data[at++];
    switch (op) {
      case 0x80: if (!Need(1)) return false; ++at; break;               // PROTO
      // The frame's length serves readers of a stream; here the whole pickle is in memory, so it
      // is skipped.
      case 0x95: if (!Need(8)) return false; at += 8; break;            // FRAME
      case '}': stack.push_back(Make(ValueKind::dict)); break;
      case ']': stack.push_back(Make(ValueKind::list)); break;
      case ')': stack.push_back(Make(ValueKind::tuple)); break;
      case 'N': stack.push_back(Make(ValueKind::none)); break;
      case 0x88: case 0x89: {
        ValuePointer value = Make(ValueKind::boolean);
        value->integer = op == 0x88;
        stack.push_back(value);
        break;
      }
      // Remembers the height of the stack, which PopToMark cuts back to.
      case '(': marks.push_back(stack.size()); break;
      case 'K': if (!Need(1)) return false; stack.push_back(Integer(data[at])); at += 1; break;
      case 'M': if (!Need(2)) return false; stack.push_back(Integer(Little(data + at, 2))); at += 2; break;
      // The cast through int32_t gives the sign: ff ff ff ff is -1, while 'K' and 'M' are
      // unsigned.
      case 'J': if (!Need(4)) return false; stack.push_back(Integer(int32_t(Little(data + at, 4)))); at += 4; break;
      case 0x8a: {  // LONG1
        if (!Need(1)) return false;
        size_t length = data[at++];
        if (length > 8 || !Need(length)) return problem = "its pickle has a number too large", false;
        uint64_t number = 0;
        for (size_t i = length; i-- > 0;) number = number << 8 | data[at + i];
        // The number is in two's complement, so a set top bit makes it negative: the single byte
        // ff is 255, less 256 gives -1. Eight bytes already fill the integer, and a shift by 64
        // would be undefined.
        if (length > 0 && length < 8 && (data[at + length - 1] & 0x80)) number -= uint64_t(1) << (8 * length);
        at += length;
        stack.push_back(Integer(int64_t(number)));
        break;
      }
      case 'G': {
        if (!Need(8)) return false;
        // The real's bytes come most significant first, unlike the integers'.
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | data[at + size_t(i)];
        ValuePointer value = Make(ValueKind::real);
        double real;
        std::memcpy(&real, &bits, 8);
        value->integer = int64_t(real);
        at += 8;
        stack.push_back(value);
        break;
      }
      // The position moves past the length before Text is called, since Text reads from it; the
      // length is then read from behind it.
      case 'X': if (!Need(4)) return false; at += 4; if (ValuePointer t = Text(Little(data + at - 4, 4))) stack.push_back(t); else return false; break;
      case 0x8c: if (!Need(1)) return false; ++at; if (ValuePointer t = Text(data[at - 1])) stack.push_back(t); else return false; break;
      case 'U': if (!Need(1)) return false; ++at; if (ValuePointer t = Text(data[at - 1])) stack.push_back(t); else return false; break;
      case 'T': if (!Need(4)) return false; at += 4; if (ValuePointer t = Text(Little(data + at - 4, 4))) stack.push_back(t); else return false; break;
      case 'c': {  // GLOBAL module\nname\n
        ValuePointer value = Make(ValueKind::global);
        // The two lines are joined by a space, so torch._utils and _rebuild_tensor_v2 become the
        // one name that Reduce compares.
        for (int line = 0; line < 2; ++line) {
          const void* newline = std::memchr(data + at, '\n', size - at);
          if (!newline) return problem = "its pickle ends too soon", false;
          size_t length = size_t(static_cast<Bytes>(newline) - (data + at));
          value->text += (line ? " " : "") + std::string(reinterpret_cast<const char*>(data + at), length);
          at += length + 1;
        }
        stack.push_back(value);
        break;
      }
      case 'q': if (!Need(1)) return false; if (!stack.empty()) memo[data[at]] = stack.back(); ++at; break;
      case 'r': if (!Need(4)) return false; if (!stack.empty()) memo[Little(data + at, 4)] = stack.back(); at += 4; break;
      // No index is written with this operation: the next one is the count of values kept so far.
      case 0x94: if (!stack.empty()) memo[uint32_t(memo.size())] = stack.back(); break;  // MEMOIZE
      case 'h': case 'j': {
        size_t length = op == 'h' ? 1 : 4;
        if (!Need(length)) return false;
        auto found = memo.find(Little(data + at, int(length)));
        if (found == memo.end()) return problem = "its pickle names a value it never kept", false;
        stack.push_back(found->second);
        at += length;
        break;
      }
      case '.':
        // More or fewer than one value means that the operations did not match up.
        if (stack.size() != 1) return problem = "its pickle is damaged", false;
        result = stack.back();
        return true;
      default:
        if (!Combine(op)) return false;
        break;
    }
  }
  // Need has failed and already set the problem.
  return false;
}

}  // namespace

NeuralFault ReadPytorchCheckpoint(const std::string& path, WeightFile& file) {
  std::unique_ptr<MappedFile> map;
  if (NeuralFault fault = MapWeights(path, 22, map)) return fault;  // at least a zip's end record
  void* address = map->address;
  Bytes data = static_cast<Bytes>(address);
  std::map<std::string, Member> members;
  std::string problem;
  if (!ReadZipDirectory(data, map->size, members, problem)) {
    // An archive's end record is at its end, so a download that stopped early looks like no zip
    // archive at all; both count as cut short.
    bool cut = problem.rfind("cut short", 0) == 0 || problem == "not a zip archive";
    return Fault(cut ? FaultKind::cutShort : FaultKind::damaged,
                 path + ": " + (problem == "not a zip archive" ? "cut short or not a PyTorch checkpoint" : problem));
  }
  std::string prefix;
  // The folder in the archive has no fixed name, so it is taken from where the pickle lies:
  // archive/data.pkl gives the prefix archive/, with its slash.
  for (const auto& [name, member] : members)
    if (name.size() >= 9 && name.compare(name.size() - 9, 9, "/data.pkl") == 0) prefix = name.substr(0, name.size() - 8);
  if (prefix.empty()) return Fault(FaultKind::damaged, path + ": damaged: no data.pkl in it");
  const Member& pickle = members[prefix + "data.pkl"];
  Unpickler unpickler;
  unpickler.data = data + pickle.offset;
  unpickler.size = pickle.size;
  ValuePointer root;
  if (!unpickler.Run(root)) return Fault(FaultKind::damaged, path + ": damaged: " + unpickler.problem);
  if (root->kind != ValueKind::dict) return Fault(FaultKind::damaged, path + ": damaged: not a dictionary of tensors");
  // Filled apart and moved into file at the end, so that a fault leaves the caller's file as it
  // was.
  WeightFile result;
  for (const auto& [key, value] : root->entries) {
    if (key->kind != ValueKind::text || value->kind != ValueKind::tensor)
      return Fault(FaultKind::damaged, path + ": damaged: an entry that is not a named tensor");
    const std::string& name = key->text;
    if (value->storage->type != "torch FloatStorage")
      return Fault(FaultKind::unknownArchitecture, path + ": tensor " + name + " holds " + value->storage->type +
                                                        ", where this engine reads 32-bit floats");
    auto member = members.find(prefix + "data/" + value->storage->text);
    if (member == members.end())
      return Fault(FaultKind::damaged, path + ": damaged: no storage " + value->storage->text + " for " + name);
    WeightTensor tensor;
    tensor.shape = value->shape;
    // Each value's place in the storage, the last of them within it.
    size_t storageValues = member->second.size / 4, count = 0, last = size_t(value->integer);
    bool within = value->strides.size() == value->shape.size() && value->integer >= 0 &&
                  CountWithin(value->shape, storageValues, count);
    bool contiguous = within;
    // Goes from the innermost dimension out, where step is the stride a dense tensor would have.
    // Shape (2, 3) with strides (3, 1) is dense, and last becomes the offset plus 2 and plus 3.
    // Its transpose, (3, 2) with (1, 3), is not and gets copied. The stride of a dimension of one
    // value does not matter, since it is never stepped along.
    for (size_t d = value->shape.size(), step = 1; within && d-- > 0; step *= size_t(value->shape[d])) {
      if (value->shape[d] > 1 && size_t(value->strides[d]) != step) contiguous = false;
      // An empty dimension has no last index; without the max, 0 - 1 would become a huge extent.
      size_t reach = 0, extent = size_t(std::max<int64_t>(value->shape[d] - 1, 0));
      within = value->strides[d] >= 0 && !__builtin_mul_overflow(size_t(value->strides[d]), extent, &reach) &&
               !__builtin_add_overflow(last, reach, &last);
    }
    // A tensor without values may have an offset at the very end of its storage, as nothing is
    // read there.
    if (!within || (count && last >= storageValues))
      return Fault(FaultKind::cutShort, path + ": cut short: tensor " + name + " lies past its storage");
    Bytes start = data + member->second.offset + size_t(value->integer) * 4;
    // A float pointer must be aligned, so dense values at an odd address are copied as well.
    if (!contiguous || reinterpret_cast<uintptr_t>(start) % alignof(float)) {
      // A view of another tensor's storage: copied out in its own order.
      std::vector<float>& values = result.widened.emplace_back(count);
      std::vector<size_t> index(value->shape.size(), 0);
      for (size_t i = 0; i < count; ++i) {
        size_t offset = 0;
        for (size_t d = 0; d < index.size(); ++d) offset += index[d] * size_t(value->strides[d]);
        std::memcpy(&values[i], start + offset * 4, 4);
        // Counts up like an odometer, the last dimension fastest. Shape (3, 2) with strides (1, 3)
        // reads the storage at 0, 3, 1, 4, 2, 5.
        for (size_t d = index.size(); d-- > 0;) {
          if (++index[d] < size_t(value->shape[d])) break;
          index[d] = 0;
        }
      }
      tensor.data = values.data();
    } else {
      tensor.data = reinterpret_cast<const float*>(start);
    }
    if (!AllFinite(tensor.data, count))
      return Fault(FaultKind::damaged, path + ": damaged: tensor " + name + " holds values that are not numbers");
    result.tensors[name] = std::move(tensor);
  }
  // The tensors used in place point into the mapping, so it must live as long as they do; moving
  // the pointer does not move the mapping.
  result.map = std::move(map);
  file = std::move(result);
  return {};
}
