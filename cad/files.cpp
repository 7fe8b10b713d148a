// Reading and writing models: STEP, IGES and BREP by file suffix. Only regular files are
// opened, and a model is written through a temporary file renamed into place.
//
// OpenCASCADE's readers take what they can of a file cut short: the IGES reader transfers the
// entities whose lines are there (half of a file gave one face of four, at status 0) or follows
// a pointer into the missing part and faults; the BREP reader reads on past the end without end.
// So a file's own structure is checked before a reader sees it: an IGES file's Terminate line
// and its counts of the other sections' lines, a BREP file's count of shapes and the shape after
// them. A STEP file cut short the reader refuses itself; the reason is then named from its end.
// The readers run with OpenCASCADE's handlers of the fault signals in place, which turn a fault
// inside them into an exception: the file is refused, the program goes on.
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <OSD.hxx>
#include <Standard_ErrorHandler.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "cad/cad_internal.h"
#include "support/support.h"

namespace {

enum class Format { Step, Iges, Brep, Other };

Format formatOf(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Format::Other;
  std::string suffix = name.substr(dot + 1);
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (suffix == "step" || suffix == "stp") return Format::Step;
  if (suffix == "iges" || suffix == "igs") return Format::Iges;
  if (suffix == "brep") return Format::Brep;
  return Format::Other;
}

// A whole number in the 8 columns of an IGES field from `at` (blanks before it), or -1.
long igesField(const std::string& line, size_t at) {
  if (line.size() < at + 8) return -1;
  const std::string field = line.substr(at, 8);
  const size_t digits = field.find_first_not_of(' ');
  if (digits == std::string::npos || field.find_first_not_of("0123456789", digits) != std::string::npos) return -1;
  return std::strtol(field.c_str() + digits, nullptr, 10);
}

// Why an IGES file of the fixed form (80 columns, the section's letter in column 73) is not
// whole: its last line must be the Terminate line, whose first 32 columns count the lines of the
// Start, Global, Directory and Parameter sections ("S0000001G0000003D0000058P0000071"), the file
// must hold as many, and each entry of the Directory (two lines) must find its parameters in
// the Parameter lines there (its first line's second field, the first of them; its second
// line's fourth, their count). Empty when it is whole, or not of that form (the reader judges
// it).
std::string igesCutShort(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::string line, last, entry;
  long held[4] = {0, 0, 0, 0};
  const char* const letters = "SGDP";
  bool first = true;
  // The Directory's entries: their first Parameter line and the number of them.
  std::vector<std::pair<long, long>> parameters;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\x1a')) line.pop_back();
    if (line.empty()) continue;
    if (first && (line.size() < 73 || line[72] != 'S')) return std::string();
    first = false;
    last = line;
    if (line.size() < 73) continue;
    const char* at = std::strchr(letters, line[72]);
    if (!at || !*at) continue;
    if (*at == 'D' && held[2]++ % 2 == 0) {
      entry = line;
    } else if (*at == 'D') {
      parameters.emplace_back(igesField(entry, 8), igesField(line, 24));
    } else {
      ++held[at - letters];
    }
  }
  if (first) return std::string();
  if (last.size() < 73 || last[72] != 'T')
    return "it ends before its Terminate line: the file is cut short";
  // Each count is its section's letter and a number in 7 columns, right-aligned.
  long counted[4];
  for (int k = 0; k < 4; ++k) {
    const std::string field = last.substr(8 * k, 8);
    char* end = nullptr;
    const std::string digits = field.size() == 8 ? field.substr(1) : std::string();
    counted[k] = std::strtol(digits.c_str(), &end, 10);
    if (field.size() != 8 || field[0] != letters[k] || digits.find_first_not_of(" 0123456789") != std::string::npos ||
        end == digits.c_str() || *end != '\0')
      return "its Terminate line does not count its sections: the file is cut short or damaged";
  }
  char reason[256];
  if (std::equal(counted, counted + 4, held)) {
    for (size_t k = 0; k < parameters.size(); ++k) {
      const long from = parameters[k].first, count = parameters[k].second;
      if (from < 0 || count <= 0 || (from >= 1 && from + count - 1 <= held[3])) continue;
      std::snprintf(reason, sizeof reason,
                    "its Directory entry %ld points to Parameter lines %ld to %ld, the file holds %ld: it is cut "
                    "short or damaged",
                    2 * static_cast<long>(k) + 1, from, from + count - 1, held[3]);
      return reason;
    }
    return std::string();
  }
  std::snprintf(reason, sizeof reason,
                "its Terminate line counts %ld Start, %ld Global, %ld Directory and %ld Parameter lines, the "
                "file holds %ld, %ld, %ld and %ld: it is cut short or damaged",
                counted[0], counted[1], counted[2], counted[3], held[0], held[1], held[2], held[3]);
  return reason;
}

// Why a BREP file (OpenCASCADE's text form, "CASCADE Topology") is not whole: its last section,
// "TShapes n", holds n shapes, each closed by the list of its sub-shapes ending in '*', and the
// model follows them as one reference (orientation and number, location). Empty when it is
// whole, or not of that form.
std::string brepCutShort(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::string line;
  bool topology = false;
  long shapes = -1, closed = 0;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.compare(0, 16, "CASCADE Topology") == 0) {
      topology = true;
    } else if (topology && shapes < 0 && line.compare(0, 8, "TShapes ") == 0) {
      char* end = nullptr;
      shapes = std::strtol(line.c_str() + 8, &end, 10);
      if (end == line.c_str() + 8 || *end != '\0' || shapes < 0)
        return "its count of shapes is not a number: the file is damaged";
    } else if (shapes >= 0 && closed < shapes) {
      closed += !line.empty() && line.back() == '*';
    } else if (shapes >= 0 && !line.empty()) {
      long index = 0, location = 0;
      char sign = 0, rest = 0;
      if (std::sscanf(line.c_str(), "%c%ld %ld %c", &sign, &index, &location, &rest) == 3 &&
          std::strchr("+-ie", sign) && index >= 1 && index <= shapes && location >= 0)
        return std::string();
      return "its model is not one of its shapes: the file is damaged";
    }
  }
  if (!topology) return std::string();
  if (shapes < 0) return "it ends before its shapes: the file is cut short";
  char reason[128];
  if (closed < shapes)
    std::snprintf(reason, sizeof reason, "it ends after %ld of its %ld shapes: the file is cut short", closed, shapes);
  else
    std::snprintf(reason, sizeof reason, "it ends before the shape that holds its model: the file is cut short");
  return reason;
}

// Why a STEP file the reader refused is cut short: it does not end with END-ISO-10303-21;
// (blanks after it aside). Empty when it does.
std::string stepCutShort(const char* name) {
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (size <= 0) return std::string();
  const std::streamoff tail = std::min<std::streamoff>(size, 4096);
  std::string end(static_cast<size_t>(tail), '\0');
  in.seekg(size - tail);
  in.read(&end[0], tail);
  while (!end.empty() && std::isspace(static_cast<unsigned char>(end.back()))) end.pop_back();
  const std::string mark = "END-ISO-10303-21;";
  if (end.size() >= mark.size() && end.compare(end.size() - mark.size(), mark.size(), mark) == 0) return std::string();
  return "it does not end with END-ISO-10303-21;: the file is cut short";
}

// The fault signals while a reader runs: OpenCASCADE's handlers (OSD::SetSignal), which turn a
// fault into a jump to the nearest OCC_CATCH_SIGNALS and a Standard_Failure thrown from there,
// behind one of ours that notes the signal first. The readers catch such failures themselves
// where they transfer one entity and go on with the next, leaving a part of the model: the note
// makes the file refused whatever the reader made of it. OSD::SetSignal sets the handlers of
// the stop signals too (SIGINT, SIGHUP, SIGQUIT, SIGSYS), which must stay the program's (they
// remove its temporaries): those are put back at once, with every signal held meanwhile, and
// the fault signals' when the reader is done. One reader at a time: the handlers are the
// process's.
class FaultTrap {
 public:
  FaultTrap() : lock_(mutex()) {
    sigset_t all, held;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &held);
    for (int s = 1; s < NSIG; ++s) saved_[s].ok = sigaction(s, nullptr, &saved_[s].action) == 0;
    OSD::SetSignal(OSD_SignalMode_Set, false);
    for (int s = 1; s < NSIG; ++s)
      if (!isFault(s)) putBack(s);
    fault() = 0;
    for (int s : kFaults) {
      sigaction(s, nullptr, &opencascade()[s]);
      struct sigaction note = opencascade()[s];
      note.sa_flags |= SA_SIGINFO;
      note.sa_sigaction = noteFault;
      sigaction(s, &note, nullptr);
    }
    pthread_sigmask(SIG_SETMASK, &held, nullptr);
  }
  ~FaultTrap() {
    for (int s : kFaults) putBack(s);
  }
  FaultTrap(const FaultTrap&) = delete;
  FaultTrap& operator=(const FaultTrap&) = delete;
  // The fault signal met since the trap was set, or 0.
  static int faulted() { return fault(); }

 private:
  static constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static volatile sig_atomic_t& fault() {
    static volatile sig_atomic_t signal = 0;
    return signal;
  }
  static struct sigaction* opencascade() {
    static struct sigaction actions[NSIG];
    return actions;
  }
  static void noteFault(int s, siginfo_t* info, void* context) {
    fault() = s;
    const struct sigaction& next = opencascade()[s];
    if (next.sa_flags & SA_SIGINFO) {
      next.sa_sigaction(s, info, context);
    } else if (next.sa_handler != SIG_DFL && next.sa_handler != SIG_IGN) {
      next.sa_handler(s);
    } else {
      // No handler to go to: the fault ends the program as it would have.
      signal(s, SIG_DFL);
    }
  }
  static bool isFault(int s) { return std::find(std::begin(kFaults), std::end(kFaults), s) != std::end(kFaults); }
  void putBack(int s) {
    if (saved_[s].ok) sigaction(s, &saved_[s].action, nullptr);
  }
  struct Saved {
    struct sigaction action;
    bool ok = false;
  };
  std::lock_guard<std::mutex> lock_;
  Saved saved_[NSIG];
};

// Reads a data-exchange file and transfers its roots into one shape.
template <class Reader>
bool readTransferred(const char* name, TopoDS_Shape& shape) {
  Reader reader;
  if (reader.ReadFile(name) != IFSelect_RetDone || reader.TransferRoots() <= 0) return false;
  shape = reader.OneShape();
  return true;
}

bool readShape(Format format, const char* name, TopoDS_Shape& shape) {
  switch (format) {
    case Format::Step:
      return readTransferred<STEPControl_Reader>(name, shape);
    case Format::Iges:
      IGESControl_Controller::Init();
      return readTransferred<IGESControl_Reader>(name, shape);
    case Format::Brep: {
      BRep_Builder builder;
      return BRepTools::Read(shape, name, builder);
    }
    case Format::Other:
      break;
  }
  return false;
}

// Reads the model of a file whose structure is whole, faults inside the reader trapped; the
// reason of a refusal into *reason (empty where the reader found no model).
bool readModel(Format format, const char* name, TopoDS_Shape& shape, std::string* reason) {
  FaultTrap trap;
  bool read = false;
  try {
    OCC_CATCH_SIGNALS
    read = readShape(format, name, shape) && !shape.IsNull();
  } catch (const Standard_Failure& failure) {
    if (!FaultTrap::faulted())
      *reason = std::string("OpenCASCADE's reader stopped on it (") + failure.DynamicType()->Name() +
                "): the file is damaged";
    read = false;
  }
  if (const int fault = FaultTrap::faulted()) {
    *reason = std::string("OpenCASCADE's reader met a fault in it (") + strsignal(fault) + "): the file is damaged";
    read = false;
  }
  if (!read) {
    shape.Nullify();
    if (reason->empty() && format == Format::Step) *reason = stepCutShort(name);
  }
  return read;
}

bool writeShape(Format format, const TopoDS_Shape& shape, const char* name) {
  switch (format) {
    case Format::Step: {
      STEPControl_Writer writer;
      if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone) return false;
      return writer.Write(name) == IFSelect_RetDone;
    }
    case Format::Iges: {
      IGESControl_Controller::Init();
      // Faces as bounded surfaces (BRep mode), so solids come back as solids.
      IGESControl_Writer writer("MM", 1);
      if (!writer.AddShape(shape)) return false;
      writer.ComputeModel();
      return writer.Write(name);
    }
    case Format::Brep:
      return BRepTools::Write(shape, name);
    case Format::Other:
      break;
  }
  return false;
}

}  // namespace

int zub_CadLoadModel(egObject* context, int /*flags*/, const char* name, egObject** model) {
  if (!context || !name || !model) return ZUB_CAD_NULLOBJ;
  if (context->oclass != ZUB_CAD_CONTEXT) return ZUB_CAD_BADOBJ;
  std::string& reason = context->data->readError;
  reason.clear();
  struct stat st;
  if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return ZUB_CAD_NOTFOUND;
  const Format format = formatOf(name);
  if (format == Format::Other) return ZUB_CAD_UNSUPPORTED;
  reason = format == Format::Iges ? igesCutShort(name) : format == Format::Brep ? brepCutShort(name) : std::string();
  if (!reason.empty()) return ZUB_CAD_READERR;
  TopoDS_Shape shape;
  if (!readModel(format, name, shape, &reason)) return ZUB_CAD_READERR;
  *model = zubCadNewModel(context, shape);
  return ZUB_CAD_SUCCESS;
}

int zub_CadGetReadError(egObject* context, const char** reason) {
  if (!context || !reason) return ZUB_CAD_NULLOBJ;
  if (context->oclass != ZUB_CAD_CONTEXT) return ZUB_CAD_BADOBJ;
  *reason = context->data->readError.c_str();
  return ZUB_CAD_SUCCESS;
}

int zub_CadSaveModel(egObject* model, const char* name) {
  if (!model || !name) return ZUB_CAD_NULLOBJ;
  if (model->oclass != ZUB_CAD_MODEL && model->oclass != ZUB_CAD_BODY) return ZUB_CAD_BADOBJ;
  const Format format = formatOf(name);
  if (format == Format::Other) return ZUB_CAD_UNSUPPORTED;
  std::string target(name);
  const size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
  std::string temporary = folder + "/.zubcad.XXXXXX";
  std::vector<char> buffer(temporary.begin(), temporary.end());
  buffer.push_back('\0');
  // Listed, so that a signal that ends the run removes it.
  const int fd = zub_MakeTemporary(buffer.data());
  if (fd < 0) return ZUB_CAD_WRITERR;
  close(fd);
  temporary = buffer.data();
  bool written = false;
  try {
    written = writeShape(format, model->data->shape, temporary.c_str());
  } catch (const Standard_Failure&) {
    written = false;
  }
  if (!written) {
    zub_RemoveTemporary(temporary.c_str());
    // The writer's refusal is no system error: errno holds whatever the files the writer
    // looked for on its way (its resource files) left, which would name a wrong reason.
    errno = 0;
    return ZUB_CAD_WRITERR;
  }
  if (zub_RenameTemporary(temporary.c_str(), name) != 0) {
    const int error = errno;
    zub_RemoveTemporary(temporary.c_str());
    errno = error;
    return ZUB_CAD_WRITERR;
  }
  return ZUB_CAD_SUCCESS;
}
