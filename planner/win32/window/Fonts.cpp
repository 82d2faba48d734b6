#include "Fonts.h"

#include <map>
#include <tuple>

#include "Scaling.h"

namespace {

int CALLBACK FoundFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceExists(const char* face) {
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &wanted, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

const std::string& FormFace() {
    static const std::string face = AvailableFace({"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Arial"});
    return face;
}

}  // namespace

std::string AvailableFace(std::initializer_list<const char*> faces) {
    const char* last = "";
    for (const char* face : faces) {
        if (FaceExists(face)) return face;
        last = face;
    }
    return last;
}

HFONT GetFont(const FontRequest& request) {
    static std::map<std::tuple<std::string, int, bool, bool>, HFONT> fonts;
    const std::string face = request.Face.empty() ? FormFace() : request.Face;
    auto key = std::make_tuple(face, request.Height, request.Bold, request.Underline);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    HFONT font = CreateFontA(-Scaled(request.Height), 0, 0, 0, request.Bold ? FW_BOLD : FW_NORMAL, FALSE,
                             request.Underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    fonts.emplace(key, font);
    return font;
}
