// Reading and writing models: STEP, IGES and BREP by file suffix. Only regular files are
// opened, and a model is written through a temporary file renamed into place.
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
  struct stat st;
  if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return ZUB_CAD_NOTFOUND;
  const Format format = formatOf(name);
  if (format == Format::Other) return ZUB_CAD_UNSUPPORTED;
  TopoDS_Shape shape;
  try {
    if (!readShape(format, name, shape) || shape.IsNull()) return ZUB_CAD_READERR;
  } catch (const Standard_Failure&) {
    return ZUB_CAD_READERR;
  }
  *model = zubCadNewModel(context, shape);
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
  // mkstemp makes the file private; the model gets the permissions of any new file.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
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
