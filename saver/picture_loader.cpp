// Loading a picture of the set from the executable's JPEG resources, and
// decoding one ahead of its use.
#include <memory>

#include "platform/classes.h"
#include "platform/exceptions.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "platform/winapi.h"
#include "saver/form1.h"

namespace saver {

namespace {

/// The bytes of the JPEG resource Name in a stream at its start; null with the problem's
/// message when there is no such resource or it cannot be read.
std::unique_ptr<TMemoryStream> ReadPictureResource(const String& Name, String& Problem) {
    HRSRC resource = FindResourceA(HInstance, Name.c_str(), "JPEG");
    if (resource == nullptr) {
        Problem = FormatText("There is no picture '%s'", Name);
        return nullptr;
    }
    HGLOBAL loaded = LoadResource(HInstance, resource);
    const void* bytes = LockResource(loaded);
    if (bytes == nullptr) {
        Problem = FormatText("The picture '%s' cannot be read", Name);
        return nullptr;
    }
    auto stream = std::make_unique<TMemoryStream>();
    const DWORD size = SizeofResource(HInstance, resource);
    stream->SetSize(size);
    stream->Write(bytes, size);
    FreeResource(loaded);
    stream->Seek(0, TSeekOrigin::soBeginning);
    return stream;
}

}  // namespace

void TForm1::LoadJpegResource(const String& Name, TPicture* Picture) {
    String problem;
    const auto stream = ReadPictureResource(Name, problem);
    if (stream == nullptr)
        throw EInvalidGraphic(problem);
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromStream(*stream);
    Picture->Assign(jpeg.get());
}

void TForm1::DecodePictureAhead(const String& Name) {
    String problem;  // a picture that cannot be read is reported when it is loaded
    const auto stream = ReadPictureResource(Name, problem);
    if (stream != nullptr)
        DecodeJpegAhead(*stream);
}

}  // namespace saver
