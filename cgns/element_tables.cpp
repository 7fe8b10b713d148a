#include "cgns/element_tables.h"

#include <cgns_io.h>
#include <cgnslib.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zubcgns {

#define ZK(typ, nod, lab, f, F)                                                          \
  { typ, nod, lab, &zub_object::nbr##F, &zub_object::max##F, &zub_object::f##Idx,        \
    &zub_object::f##Ref, &zub_object::f##Sol }

const KindRow kKinds[NBR_KINDS] = {
    {1, 0, "vertex", &zub_object::nbrVer, &zub_object::maxVer, nullptr, nullptr,
     &zub_object::verSol},
    ZK(3, 2, "Edge", edg, Edg),
    ZK(2, 1, "corners", cor, Cor),
    ZK(5, 3, "triangle", tri, Tri),
    ZK(7, 4, "Quad", qua, Qua),
    ZK(8, 4, "Tet", tet, Tet),
    ZK(9, 5, "Pyramid", pyr, Pyr),
    ZK(10, 6, "Prism", pri, Pri),
    ZK(11, 8, "Hex", hex, Hex),
    ZK(12, 3, "P2Edge", p2Edg, P2Edg),
    ZK(13, 6, "P2-triangle", p2Tri, P2Tri),
    ZK(14, 9, "Q2Quad", q2Qua, Q2Qua),
    ZK(15, 10, "P2Tet", p2Tet, P2Tet),
    ZK(17, 14, "P2Pyr", p2Pyr, P2Pyr),
    ZK(18, 18, "P2Pri", p2Pri, P2Pri),
    ZK(16, 27, "Q2Hex", q2Hex, Q2Hex),
    ZK(19, 4, "P3Edge", p3Edg, P3Edg),
    ZK(20, 10, "P3-triangle", p3Tri, P3Tri),
    ZK(21, 16, "Q3Quad", q3Qua, Q3Qua),
    ZK(22, 20, "P3Tet", p3Tet, P3Tet),
    ZK(24, 30, "P3Pyr", p3Pyr, P3Pyr),
    ZK(25, 40, "P3Pri", p3Pri, P3Pri),
    ZK(23, 64, "Q3Hex", q3Hex, Q3Hex),
    ZK(26, 5, "P4Edge", p4Edg, P4Edg),
    ZK(27, 15, "P4-triangle", p4Tri, P4Tri),
    ZK(28, 25, "Q4Quad", q4Qua, Q4Qua),
    ZK(29, 35, "P4Tet", p4Tet, P4Tet),
    ZK(31, 55, "P4Pyr", p4Pyr, P4Pyr),
    ZK(32, 75, "P4Pri", p4Pri, P4Pri),
    ZK(30, 125, "Q4Hex", q4Hex, Q4Hex),
};
#undef ZK

#include "cgns/node_orders.inc"

// Kind rows: 1 edge, 2 corner, 3 tri, 4 quad, 5 tet, 6 pyr, 7 pri, 8 hex, then the degree-2,
// -3 and -4 rows in blocks of seven (edge, tri, quad, tet, pyr, pri, hex).
#define ZT(name, kind, cellDim, refIsZone)                                                  \
  { CGNS_ENUMV(name), kind, (int)sizeof kOrder_##name, kOrder_##name, cellDim, refIsZone }
const TypeRow kTypes[NBR_TYPES] = {
    ZT(NODE, 2, 0, 0),
    ZT(BAR_2, 1, 1, 0),     ZT(BAR_3, 9, 1, 0),     ZT(BAR_4, 16, 1, 0),    ZT(BAR_5, 23, 1, 0),
    ZT(TRI_3, 3, 2, 0),     ZT(TRI_6, 10, 2, 0),    ZT(TRI_10, 17, 2, 0),   ZT(TRI_15, 24, 2, 0),
    ZT(QUAD_4, 4, 2, 0),    ZT(QUAD_9, 11, 2, 0),   ZT(QUAD_16, 18, 2, 0),  ZT(QUAD_25, 25, 2, 0),
    ZT(TETRA_4, 5, 3, 1),   ZT(TETRA_10, 12, 3, 0), ZT(TETRA_20, 19, 3, 0), ZT(TETRA_35, 26, 3, 0),
    ZT(PYRA_5, 6, 3, 1),    ZT(PYRA_14, 13, 3, 0),  ZT(PYRA_30, 20, 3, 0),  ZT(PYRA_55, 27, 3, 0),
    ZT(PENTA_6, 7, 3, 1),   ZT(PENTA_18, 14, 3, 0), ZT(PENTA_40, 21, 3, 0), ZT(PENTA_75, 28, 3, 0),
    ZT(HEXA_8, 8, 3, 1),    ZT(HEXA_27, 15, 3, 0),  ZT(HEXA_64, 22, 3, 0),  ZT(HEXA_125, 29, 3, 0),
};
#undef ZT

const TypeRow *findType(long cgType) {
  for (const TypeRow &row : kTypes)
    if (row.cgType == cgType) return &row;
  return nullptr;
}

const char *elementTypeName(long cgType) {
  if (cgType >= 0 && cgType < NofValidElementTypes) return ElementTypeName[cgType];
  return "unknown element type";
}

int64_t dataArrayLength(int fn, int base, int zone, const char *label, int index,
                        const char *name) {
  if (cg_goto(fn, base, "Zone_t", zone, label, index, "end")) return -1;
  int narrays = 0;
  if (cg_narrays(&narrays)) return -1;
  for (int a = 1; a <= narrays; a++) {
    char arrayName[33] = "";
    CGNS_ENUMT(DataType_t) type = CGNS_ENUMV(DataTypeNull);
    int dims = 0;
    cgsize_t size[12] = {0};
    if (cg_array_info(a, arrayName, &type, &dims, size)) continue;
    if (strcmp(arrayName, name) != 0) continue;
    if (dims < 1 || dims > 12) return -1;
    int64_t n = 1;
    for (int d = 0; d < dims; d++) {
      if (size[d] < 0 || (size[d] > 0 && n > INT64_MAX / size[d])) return -1;
      n *= size[d];
    }
    return n;
  }
  return -1;
}

int64_t sectionArrayLength(int fn, int base, int zone, int section, const char *array) {
  char name[33] = "";
  CGNS_ENUMT(ElementType_t) type = CGNS_ENUMV(ElementTypeNull);
  cgsize_t start = 0, end = 0;
  int nbndry = 0, parent = 0, cgio = -1, ndims = 0;
  double zoneId = 0, id = 0;
  cgsize_t dims[CGIO_MAX_DIMENSIONS] = {0};
  if (cg_section_read(fn, base, zone, section, name, &type, &start, &end, &nbndry, &parent) ||
      cg_get_cgio(fn, &cgio) || cg_zone_id(fn, base, zone, &zoneId) ||
      cgio_get_node_id(cgio, zoneId, (std::string(name) + "/" + array).c_str(), &id) ||
      cgio_get_dimensions(cgio, id, &ndims, dims))
    return -1;
  int64_t n = 1;
  for (int d = 0; d < ndims; d++) {
    if (dims[d] < 0 || (dims[d] > 0 && n > INT64_MAX / dims[d])) return INT64_MAX;
    n *= dims[d];
  }
  return n;
}

const char *gridLocationName(long location) {
  if (location >= 0 && location < NofValidGridLocation) return GridLocationName[location];
  return "unknown grid location";
}

namespace {

// An ADF node header, as the library writes it: the tag "NoDe", name and label (32 bytes
// each), the number of children and of entries of its child table (8 hexadecimal digits each),
// the table's place (12), the data type (32), the number of dimensions (2), 12 dimensions (8
// each), the number of data chunks (4), their place (12) and the tag "TaiL".
constexpr int kNodeSize = 246;
constexpr int kChildrenAt = 68, kEntriesAt = 76, kTableAt = 84, kTypeAt = 96, kRankAt = 128,
              kDimsAt = 130, kChunksAt = 226, kChunkTableAt = 230, kTailAt = 242;
// A child takes at least its entry in a child table: name (32) and place (12).
constexpr int64_t kChildEntrySize = 44;
// An entry of a data chunk table: the places of a chunk's start and end (12 each).
constexpr int64_t kChunkEntrySize = 24;

// The value of n hexadecimal digits; -1 when one is not a digit.
int64_t hexField(const unsigned char *p, int n) {
  int64_t v = 0;
  for (int i = 0; i < n; i++) {
    const int c = p[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return -1;
    v = v * 16 + d;
  }
  return v;
}

// Bytes of one value of an ADF data type; 1 for a type this table does not know (so that the
// size checked is never more than the library's own).
int64_t adfTypeSize(const unsigned char *type) {
  static const struct {
    const char *name;
    int64_t bytes;
  } kTypes[] = {{"MT", 0}, {"C1", 1}, {"B1", 1}, {"LK", 1}, {"I4", 4}, {"U4", 4}, {"R4", 4},
                {"I8", 8}, {"U8", 8}, {"R8", 8}, {"X4", 8}, {"X8", 16}};
  for (const auto &t : kTypes)
    if (type[0] == t.name[0] && type[1] == t.name[1] && (type[2] == ' ' || type[2] == 0))
      return t.bytes;
  return 1;
}

// A place in an ADF file: 8 hexadecimal digits of 4096-byte blocks, then 4 of the offset in
// the block; -1 when a digit is not one.
int64_t adfPlace(const unsigned char *p) {
  const int64_t block = hexField(p, 8), offset = hexField(p + 8, 4);
  return block < 0 || offset < 0 ? -1 : block * 4096 + offset;
}

// Whether the node header at p claims more children or more data than a file of `size` bytes
// can hold. The library sizes its buffers from these fields before it reads what they count.
bool nodeOverclaims(const unsigned char *p, int64_t size) {
  for (int at : {kChildrenAt, kEntriesAt}) {
    const int64_t n = hexField(p + at, 8);
    if (n > size / kChildEntrySize) return true;
  }
  const int64_t rank = hexField(p + kRankAt, 2);
  if (rank <= 0 || rank > 12) return false;
  int64_t bytes = adfTypeSize(p + kTypeAt);
  for (int d = 0; d < rank && bytes > 0; d++) {
    const int64_t n = hexField(p + kDimsAt + 8 * d, 8);
    if (n < 0) return false;
    if (n > 0 && bytes > size / n) return true;
    bytes *= n;
  }
  return bytes > size;
}

// The walk through an ADF file of `size` bytes that finds its node headers: the bytes read so
// far that are still held (from `base` on), and what the walk gathered for the end.
struct AdfScan {
  int fd = -1;
  int64_t size = 0;
  const unsigned char *held = nullptr;
  int64_t base = 0, have = 0;
  // The places of whole node headers, both tags in place, in file order.
  std::vector<int64_t> headers;
  // The files named by link nodes, which the library opens when it reaches them.
  std::vector<std::string> links;
  // The places of nodes that the library reads through a child table or the file header, and
  // that were not among the held bytes when their table was read. The library reads a node
  // there and, where the tags are not in place, goes on with the header it could not read
  // (uninitialised values used as indices): each must be one of `headers`.
  std::vector<int64_t> nodes;

  // Copies the n bytes at `at` from the held bytes or the file; false when the file does not
  // hold them.
  bool bytes(int64_t at, size_t n, unsigned char *out) const {
    if (at < 0 || at > size - (int64_t)n) return false;
    if (at >= base && at + (int64_t)n <= base + have) {
      memcpy(out, held + (at - base), n);
      return true;
    }
    return pread(fd, out, n, (off_t)at) == (ssize_t)n;
  }
  // Whether the table at `at` holds from `least` to `most` entries of `width` bytes: its tag,
  // the place of its end, then the entries up to that end, where the end tag stands. The
  // library sizes the table's buffer from the node header (`most` entries) but reads as many
  // entries as the table's extent holds, and uses the first `least`: a longer table is written
  // past the buffer (a node header changed by one digit did it), a shorter one leaves entries
  // unread.
  bool tableFits(int64_t at, const char *tag, int64_t width, int64_t least, int64_t most) const {
    unsigned char head[16];
    if (!bytes(at, sizeof head, head) || memcmp(head, tag, 4) != 0) return false;
    const int64_t end = adfPlace(head + 4);
    if (end < 0 || end > size - 4) return false;
    const int64_t extent = end - at - 16;
    return extent >= width * least && extent <= width * most;
  }
  // Whether the places of the first `children` entries of the child table at `at` (whose
  // extent holds them) hold whole node headers: at once where the held bytes show it (the
  // library writes a node's children soon after it), the others gathered into `nodes`.
  bool childrenInPlace(int64_t at, int64_t children) {
    unsigned char entries[kChildEntrySize * 256];
    for (int64_t done = 0; done < children;) {
      const int64_t n = std::min<int64_t>(children - done, 256);
      if (!bytes(at + 16 + done * kChildEntrySize, (size_t)(n * kChildEntrySize), entries))
        return false;
      for (int64_t k = 0; k < n; k++) {
        const int64_t place = adfPlace(entries + k * kChildEntrySize + 32);
        if (place < base || place > base + have - kNodeSize) {
          nodes.push_back(place);
          continue;
        }
        const unsigned char *h = held + (place - base);
        if (memcmp(h, "NoDe", 4) != 0 || memcmp(h + kTailAt, "TaiL", 4) != 0) return false;
      }
      done += n;
    }
    return true;
  }
  // What is wrong with the node header at p, with room for the whole header, at `at` of the
  // file: 0 nothing, 2 it claims more than the file holds, 3 the table of its children or of its
  // data chunks does not fit it, 4 its data is of a type no CGNS node holds. The library reads
  // a node only with both of its tags in place, so the tables of other bytes that start with
  // "NoDe" are not looked at.
  int nodeFault(const unsigned char *p, int64_t at) {
    if (nodeOverclaims(p, size)) return 2;
    if (memcmp(p + kTailAt, "TaiL", 4) != 0) return 0;
    // The library reads the data of a B1 or U4 node it reads as a CGNS node (a string, a
    // range) into a buffer it never allocated (one changed byte of the type did it).
    if (memcmp(p + kTypeAt, "B1", 2) == 0 || memcmp(p + kTypeAt, "U4", 2) == 0) return 4;
    headers.push_back(at);
    const int64_t children = hexField(p + kChildrenAt, 8), entries = hexField(p + kEntriesAt, 8);
    // A node without children has no table the library reads (it keeps a place holder there).
    const int64_t table = adfPlace(p + kTableAt);
    if (children > 0 && entries >= 0 &&
        (!tableFits(table, "SNTb", kChildEntrySize, children, entries) ||
         !childrenInPlace(table, children)))
      return 3;
    // One chunk is the data itself; more are listed in a table of one entry per chunk.
    const int64_t chunks = hexField(p + kChunksAt, 4);
    if (chunks > 1 &&
        !tableFits(adfPlace(p + kChunkTableAt), "DCtb", kChunkEntrySize, chunks, chunks))
      return 3;
    if (chunks == 1 && memcmp(p + kTypeAt, "LK ", 3) == 0) gatherLink(p);
    return 0;
  }
  // The file a link node names: its data, one chunk of text, "file>path" (no file for a node
  // of the same file), at most the library's 4096 characters.
  void gatherLink(const unsigned char *p) {
    const int64_t length = hexField(p + kDimsAt, 8);
    unsigned char chunk[16];
    if (hexField(p + kRankAt, 2) != 1 || length < 1 || length > 4096) return;
    const int64_t at = adfPlace(p + kChunkTableAt);
    std::string text((size_t)length, '\0');
    if (!bytes(at, sizeof chunk, chunk) || memcmp(chunk, "DaTa", 4) != 0 ||
        !bytes(at + 16, text.size(), reinterpret_cast<unsigned char *>(&text[0])))
      return;
    const size_t cut = text.find('>');
    if (cut != std::string::npos && cut > 0) links.push_back(text.substr(0, cut));
  }
};

// The first fault of a node header of the ADF file f (of `size` bytes), as nodeFault gives it,
// or 3 when a child's place or the root's (`root`) holds no whole node header; 0 for none.
// Every "NoDe" tag with room for a whole header is checked, wherever it stands: the library
// follows places read from the file, so any of them may be read as a node.
int adfFault(FILE *f, int64_t size, int64_t root, std::vector<std::string> *links) {
  static const unsigned char tag[4] = {'N', 'o', 'D', 'e'};
  std::vector<unsigned char> buf(1 << 20);
  AdfScan scan;
  scan.fd = fileno(f);
  scan.size = size;
  scan.held = buf.data();
  scan.nodes.push_back(root);
  size_t have = 0;
  if (fseek(f, 0, SEEK_SET) != 0) return 0;
  for (;;) {
    const size_t got = fread(buf.data() + have, 1, buf.size() - have, f);
    have += got;
    scan.have = (int64_t)have;
    const bool end = got == 0;
    // A tag is checked once the whole header is in the buffer (or the file ends before it):
    // the offsets below `limit` are settled in this pass, the others wait for more bytes.
    const size_t limit = end ? have : have >= kNodeSize ? have - kNodeSize + 1 : 0;
    size_t i = 0;
    while (i < limit) {
      const void *hit = memchr(buf.data() + i, tag[0], limit - i);
      if (!hit) {
        i = limit;
        break;
      }
      i = (size_t)(static_cast<const unsigned char *>(hit) - buf.data());
      if (i + kNodeSize <= have && memcmp(buf.data() + i, tag, 4) == 0)
        if (const int fault = scan.nodeFault(buf.data() + i, scan.base + (int64_t)i)) return fault;
      i++;
    }
    if (end) break;
    memmove(buf.data(), buf.data() + i, have - i);
    have -= i;
    scan.base += (int64_t)i;
  }
  // The headers were found in file order.
  for (int64_t place : scan.nodes)
    if (!std::binary_search(scan.headers.begin(), scan.headers.end(), place)) return 3;
  *links = std::move(scan.links);
  return 0;
}

}  // namespace

namespace {

// The place of the root node in the ADF header, after its tag "AdF4".
constexpr int kRootAt = 134;

// Whether the 186 bytes of `head` hold the ADF header's tagged fields at their places.
bool hasAdfTags(const unsigned char *head, size_t got) {
  static const struct {
    int at;
    const char *text;
  } marks[] = {{32, "AdF0"}, {64, "AdF1"}, {96, "AdF2"},
               {102, "AdF3"}, {130, "AdF4"}, {182, "AdF5"}};
  if (got < 186) return false;
  for (const auto &m : marks)
    if (memcmp(head + m.at, m.text, strlen(m.text)) != 0) return false;
  return true;
}

// The fault of the ADF file f, whose header is `head`, as adfFault gives it, with the files it
// links to; a file whose size cannot be had counts as one that overclaims.
int adfDamage(FILE *f, const unsigned char *head, std::vector<std::string> *links) {
  int64_t size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = (int64_t)ftello(f);
  return size < 0 ? 2 : adfFault(f, size, adfPlace(head + kRootAt), links);
}

// 1 for a container, 0 for neither, -1 for a file that cannot be read, 2 for an ADF file whose
// node header claims more than the file holds, 3 for one whose table or place does not fit and
// 4 for one whose node holds data of a type CGNS does not write;
// with the files an ADF file links to.
int fileKind(const char *file, std::vector<std::string> *links) {
  FILE *f = fopen(file, "rb");
  if (!f) return -1;
  unsigned char head[186];
  const size_t got = fread(head, 1, sizeof head, f);
  const bool tags = hasAdfTags(head, got);
  // The library reads a file as ADF when its version string stands at byte 4, whatever the
  // bytes that follow hold (an HDF5 signature at 512 among them): such a file is checked as
  // ADF here too. Only the others may be HDF5.
  static const char version[] = "ADF Database Version";
  if (got < 4 + strlen(version) || memcmp(head + 4, version, strlen(version)) != 0) {
    static const unsigned char hdf5[8] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1a, '\n'};
    int kind = got >= 8 && memcmp(head, hdf5, 8) == 0;
    // A user block moves the HDF5 signature to 512, 1024, 2048, ... bytes.
    for (long at = 512; !kind && at > 0 && at <= (1L << 30); at *= 2) {
      unsigned char sig[8];
      if (fseek(f, at, SEEK_SET) != 0 || fread(sig, 1, 8, f) != 8) break;
      if (memcmp(sig, hdf5, 8) == 0) kind = 1;
    }
    // The library does not read the version string's words: with the header's tags in place
    // and an HDF5 signature in a user block's place, it may still read the file as ADF and
    // size its buffers from the node headers, so those are checked as well.
    if (kind == 1 && tags)
      if (const int fault = adfDamage(f, head, links)) kind = fault;
    fclose(f);
    return kind;
  }
  // The ADF header: a 32-byte "what" string, then tagged fields at fixed places.
  const int fault = tags ? adfDamage(f, head, links) : 0;
  fclose(f);
  return !tags ? 0 : fault ? fault : 1;
}

// ContainerKind for `file` reached through `depth` links, `seen` holding the files checked.
int containerKind(const std::string &file, std::string *refusal, int depth,
                  std::vector<std::string> &seen) {
  std::vector<std::string> links;
  const int kind = fileKind(file.c_str(), &links);
  static const char *const kRefusals[5] = {
      "  neither an HDF5 nor an ADF file", nullptr,
      "  damaged ADF file: a node counts more than the file holds",
      "  damaged ADF file: a node's table or place does not match its counts or the file",
      "  damaged ADF file: a node holds data of a type CGNS does not write (B1 or U4)"};
  if (kind == 0 || kind >= 2) {
    *refusal = kRefusals[kind];
    return 0;
  }
  // The library opens a linked file beside the file that names it or, when there is none, by
  // its name as given; a file reached twice is checked once (links may form a loop), and the
  // library follows at most 100 links on end.
  const size_t slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  for (const std::string &link : links) {
    if (depth >= 100) break;
    std::string name = link[0] == '/' ? link : dir + link;
    struct stat sb;
    if (stat(name.c_str(), &sb) != 0) {
      name = link;
      if (stat(name.c_str(), &sb) != 0) continue;  // the library reports a missing file
    }
    char real[PATH_MAX];
    const std::string key = realpath(name.c_str(), real) ? std::string(real) : name;
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    std::string why;
    if (!S_ISREG(sb.st_mode))
      why = "  not a regular file";
    else if (containerKind(name, &why, depth + 1, seen) != 0)
      continue;
    *refusal = "  linked file " + name + ":" + why.substr(1);
    return 0;
  }
  return kind;
}

}  // namespace

int ContainerKind(const char *file, std::string *refusal) {
  std::vector<std::string> seen;
  char real[PATH_MAX];
  seen.push_back(realpath(file, real) ? std::string(real) : std::string(file));
  return containerKind(file, refusal, 0, seen);
}

}  // namespace zubcgns
