// Loading a picture of the set from the executable's JPEG resources.
#include <memory>

#include "platform/classes.h"
#include "platform/exceptions.h"
#include "platform/jpeg.h"
#include "platform/system.h"
#include "platform/winapi.h"
#include "saver/form1.h"

namespace saver {

void TForm1::LoadJpegResource(const String& Name, TPicture* Picture) {
    HRSRC resource = FindResourceA(HInstance, Name.c_str(), "JPEG");
    if (resource == nullptr)
        throw EInvalidGraphic(FormatText("There is no picture '%s'", Name));
    HGLOBAL loaded = LoadResource(HInstance, resource);
    const void* bytes = LockResource(loaded);
    if (bytes == nullptr)
        throw EInvalidGraphic(FormatText("The picture '%s' cannot be read", Name));
    auto stream = std::make_unique<TMemoryStream>();
    auto jpeg = std::make_unique<TJPEGImage>();
    const DWORD size = SizeofResource(HInstance, resource);
    stream->SetSize(size);
    stream->Write(bytes, size);
    FreeResource(loaded);
    stream->Seek(0, TSeekOrigin::soBeginning);
    jpeg->LoadFromStream(*stream);
    Picture->Assign(jpeg.get());
}

}  // namespace saver
