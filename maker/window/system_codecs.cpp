// The Windows Imaging Component is reached through COM (CoCreateInstance of its factory), so
// the program imports ole32 rather than windowscodecs.dll. Orientation comes from each
// format's own metadata: the EXIF field 274 at "/app1/ifd" in JPEG-like containers and at
// "/ifd" in TIFF, and the HEIF reader's orientation property for HEIF.
#include "maker/window/system_codecs.h"

#include "maker/window/wide_text.h"

#include <initguid.h>
#include <wincodec.h>
#include <wincodecsdk.h>
#include <windows.h>

#include <string>

namespace maker {

namespace {

/// Releases a COM interface when it goes out of scope.
template <class Interface>
class ComPointer {
public:
    ComPointer() = default;
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    ~ComPointer() {
        if (pointer_ != nullptr)
            pointer_->Release();
    }
    Interface** Out() { return &pointer_; }
    Interface* operator->() const { return pointer_; }
    Interface* Get() const { return pointer_; }

private:
    Interface* pointer_ = nullptr;
};

/// A thread's membership of COM (the codecs are COM objects), for as long as the thread lives.
class ComApartment {
public:
    ComApartment() : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (joined_)
            CoUninitialize();
    }

private:
    bool joined_;
};

/// A ushort value of 1 to 8 from a query, or 0.
int OrientationAt(IWICMetadataQueryReader* reader, const wchar_t* query) {
    PROPVARIANT value;
    PropVariantInit(&value);
    int orientation = 0;
    if (SUCCEEDED(reader->GetMetadataByName(query, &value)) && value.vt == VT_UI2 &&
        value.uiVal >= 1 && value.uiVal <= 8)
        orientation = value.uiVal;
    PropVariantClear(&value);
    return orientation;
}

/// HEIF keeps the orientation as a property of its own metadata reader.
int HeifOrientation(IWICBitmapFrameDecode* frame) {
    ComPointer<IWICMetadataBlockReader> blocks;
    if (FAILED(frame->QueryInterface(IID_IWICMetadataBlockReader,
                                     reinterpret_cast<void**>(blocks.Out()))))
        return 0;
    UINT count = 0;
    if (FAILED(blocks->GetCount(&count)))
        return 0;
    for (UINT i = 0; i < count; ++i) {
        ComPointer<IWICMetadataReader> reader;
        GUID format{};
        if (FAILED(blocks->GetReaderByIndex(i, reader.Out())) ||
            FAILED(reader->GetMetadataFormat(&format)) || format != GUID_MetadataFormatHeif)
            continue;
        PROPVARIANT id, value;
        PropVariantInit(&id);
        PropVariantInit(&value);
        id.vt = VT_UI2;
        id.uiVal = 1;  // WICHeifOrientation
        int orientation = 0;
        if (SUCCEEDED(reader->GetValue(nullptr, &id, &value)) && value.vt == VT_UI2 &&
            value.uiVal >= 1 && value.uiVal <= 8)
            orientation = value.uiVal;
        PropVariantClear(&value);
        if (orientation != 0)
            return orientation;
    }
    return 0;
}

int Orientation(IWICBitmapFrameDecode* frame, const GUID& container) {
    if (container == GUID_ContainerFormatHeif) {
        if (const int orientation = HeifOrientation(frame))
            return orientation;
    }
    ComPointer<IWICMetadataQueryReader> reader;
    if (FAILED(frame->GetMetadataQueryReader(reader.Out())))
        return 1;
    // The TIFF place first for TIFF, the JPEG-like one first for the rest.
    const bool tiff = container == GUID_ContainerFormatTiff;
    for (const wchar_t* query : {tiff ? L"/ifd/{ushort=274}" : L"/app1/ifd/{ushort=274}",
                                 tiff ? L"/app1/ifd/{ushort=274}" : L"/ifd/{ushort=274}"}) {
        if (const int orientation = OrientationAt(reader.Get(), query))
            return orientation;
    }
    return 1;
}

}  // namespace

photoset::Photo DecodeWithSystemCodecs(const std::vector<std::uint8_t>& bytes) {
    using photoset::PhotoRefused;
    if (bytes.empty())
        throw PhotoRefused("is empty");
    if (bytes.size() > 0xFFFFFFFFu)
        throw PhotoRefused("is too large a file");
    ComPointer<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()))))
        throw PhotoRefused("cannot be read: the Windows Imaging Component is not available");
    ComPointer<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                            static_cast<DWORD>(bytes.size()))))
        throw PhotoRefused("cannot be read");
    ComPointer<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, decoder.Out())))
        throw PhotoRefused("is not a picture this Windows can read (no codec for its format)");
    GUID container{};
    decoder->GetContainerFormat(&container);
    ComPointer<IWICBitmapFrameDecode> frame;
    UINT width = 0, height = 0;
    if (FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(frame->GetSize(&width, &height)))
        throw PhotoRefused("is damaged: its picture cannot be read");
    const std::string problem = photoset::SizeProblem(width, height);
    if (!problem.empty())
        throw PhotoRefused(problem);

    // Premultiplied BGRA: a transparent pixel's colour is what it shows on black.
    ComPointer<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        throw PhotoRefused("cannot be converted to colour pixels");
    photoset::Photo photo;
    photo.Width = static_cast<int>(width);
    photo.Height = static_cast<int>(height);
    photo.Pixels.resize(static_cast<std::size_t>(width) * height);
    const UINT stride = width * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(photo.Pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(photo.Pixels.data()))))
        throw PhotoRefused("is damaged: its pixels cannot be decoded");
    for (std::uint32_t& pixel : photo.Pixels)
        pixel &= 0x00FFFFFF;  // B, G, R in memory are 0x00RRGGBB as a little-endian word
    photo.Orientation = Orientation(frame.Get(), container);
    return photo;
}

photoset::OtherFormatReader SystemCodecsReader() {
    return [](const std::vector<std::uint8_t>& bytes) {
        static thread_local const ComApartment apartment;
        return DecodeWithSystemCodecs(bytes);
    };
}

photoset::Photo ReadAnyPhoto(const std::string& path, const photoset::SizeCheck& largeEnough) {
    photoset::PhotoFile file(path, SystemCodecsReader());
    return file.Decode(largeEnough);
}

}  // namespace maker
