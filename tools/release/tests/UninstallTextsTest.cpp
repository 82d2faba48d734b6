// The uninstaller's pages read whole at the screen's dpi: installer_test.sh
// installs beside other installs of one Gauges folder and runs this once per
// dpi, passing
//   ORV_AIRCRAFT  the install's aircraft folder, whose uninstaller runs here with its pages,
//   ORV_DPI       the screen's dpi for the uninstaller (96, 144),
//   ORV_OTHERS    how many other installs still use vandrel.gau.
// Every label of the pages is measured in the pages' font against the room it
// has; every row of the details list is measured by the list itself against
// its column, and the rows say what happened in whole sentences, each as
// narrow as the list; the question whether to put the original Aircraft.cfg
// back says what Yes undoes, No its default.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LastoraProcess.h"
#include "SystemSettings.h"
#include "TestFiles.h"

namespace {

const bool kUnbufferedOutput = setvbuf(stdout, nullptr, _IONBF, 0) == 0;
const char* const kCaption = "Orvanta Lastora and vandrel 1.0 Uninstall";
// NSIS's controls: the pages' button that goes on, the confirm page's text
// and folder label, the details list; the header's title and subtitle.
const int kNext = 1, kPageText = 1006, kFolderLabel = 1029, kDetails = 1016, kTitle = 1037, kSubtitle = 1038;

// Memory in the uninstaller's process, for the list view's messages that
// carry a pointer (Windows copies no such memory between processes).
class RemoteMemory {
public:
    explicit RemoteMemory(DWORD processId)
        : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId)),
          memory_(process_ ? VirtualAllocEx(process_, nullptr, kSize, MEM_COMMIT, PAGE_READWRITE) : nullptr) {}
    ~RemoteMemory() {
        if (memory_) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    bool Ready() const { return memory_ != nullptr; }
    char* At(size_t offset) const { return static_cast<char*>(memory_) + offset; }
    void Write(size_t offset, const void* data, size_t size) const {
        WriteProcessMemory(process_, At(offset), data, size, nullptr);
    }
    void Read(size_t offset, void* data, size_t size) const {
        ReadProcessMemory(process_, At(offset), data, size, nullptr);
    }

    static constexpr size_t kSize = 8192;

private:
    HANDLE process_;
    void* memory_;
};

struct Row {
    std::wstring text;
    int textWidth = 0, labelWidth = 0;
};

// Each row of the details list, its width as the list measures it in its own
// font, and the width of the label it is drawn in.
std::vector<Row> DetailRows(HWND list, const RemoteMemory& remote) {
    const size_t textAt = 1024, capacity = (RemoteMemory::kSize - textAt) / sizeof(wchar_t);
    std::vector<Row> rows;
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = reinterpret_cast<wchar_t*>(remote.At(textAt));
        item.cchTextMax = static_cast<int>(capacity);
        remote.Write(0, &item, sizeof item);
        const auto length =
            static_cast<size_t>(SendMessageW(list, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(remote.At(0))));
        Row row;
        row.text.resize(length);
        remote.Read(textAt, &row.text[0], length * sizeof(wchar_t));
        const wchar_t end = L'\0';
        remote.Write(textAt + length * sizeof(wchar_t), &end, sizeof end);
        row.textWidth =
            static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(remote.At(textAt))));
        RECT label{LVIR_LABEL, 0, 0, 0};
        remote.Write(0, &label, sizeof label);
        SendMessageW(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(remote.At(0)));
        remote.Read(0, &label, sizeof label);
        row.labelWidth = label.right - label.left;
        rows.push_back(row);
    }
    return rows;
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

std::wstring TextOf(HWND control) {
    wchar_t text[2048] = L"";
    // GetWindowText reads no control of another process: the message does.
    SendMessageW(control, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
    return text;
}

// The pages' font as the dialogs make it at <dpi>: 8 points of MS Shell Dlg.
HFONT PagesFont(int dpi, int weight) {
    return CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg");
}

int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// A static label's text fits its window whole: every line it wraps into is
// shown, and no word runs past its right edge.
void ExpectLabelWhole(HWND label, HDC dc, const char* where) {
    const std::wstring text = TextOf(label);
    if (text.empty() || !IsWindowVisible(label)) return;
    RECT room{};
    GetClientRect(label, &room);
    const LONG style = GetWindowLongW(label, GWL_STYLE);
    UINT format = DT_CALCRECT | DT_EXPANDTABS;
    if ((style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP || (style & SS_TYPEMASK) == SS_SIMPLE)
        format |= DT_SINGLELINE;
    else
        format |= DT_WORDBREAK;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    RECT needed{0, 0, room.right, 0};
    DrawTextW(dc, text.c_str(), -1, &needed, format);
    EXPECT_LE(needed.right, room.right) << where << ": \"" << Narrow(text) << "\" runs past its label";
    EXPECT_LE(needed.bottom, room.bottom) << where << ": \"" << Narrow(text) << "\" needs " << needed.bottom
                                          << " pixels down, its label has " << room.bottom;
}

// The pixels of the screen where the window is.
std::vector<DWORD> ScreenPixels(HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    const int width = area.right - area.left, height = area.bottom - area.top;
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr), copy = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(copy, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<DWORD> pixels;
    if (bitmap) {
        HGDIOBJ old = SelectObject(copy, bitmap);
        BitBlt(copy, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
        GdiFlush();
        const auto* first = static_cast<const DWORD*>(bits);
        pixels.assign(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
        SelectObject(copy, old);
        DeleteObject(bitmap);
    }
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The question whether to put the original Aircraft.cfg back says what Yes
// undoes besides the cargo and fuel, and No is its default answer.
void ExpectQuestionSaysWhatYesUndoes(HWND box) {
    std::string question;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string text = Narrow(TextOf(child));
        if (text.size() > question.size()) question = text;
    }
    for (const char* said : {"Put that original Aircraft.cfg back?", "Yes puts it back",
                             "undoes every change made to Aircraft.cfg since Lastora's first save",
                             "the cargo and fuel, the weight settings and any other change", "No keeps"})
        EXPECT_NE(question.find(said), std::string::npos)
            << "the question does not say \"" << said << "\": " << question;
    // The default button wears the default frame (Wine's boxes tell no default ID).
    const auto defaultFrame = [&](int id) {
        return (GetWindowLongA(GetDlgItem(box, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    };
    EXPECT_TRUE(defaultFrame(IDNO) && !defaultFrame(IDYES)) << "No is not the default answer";
}

struct Search {
    DWORD process;
    HWND except, found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.process || window == search.except || !IsWindowVisible(window)) return TRUE;
    if (TextOf(window).rfind(std::wstring(kCaption, kCaption + std::strlen(kCaption)), 0) != 0) return TRUE;
    search.found = window;
    return FALSE;
}

HWND FindWindowOf(DWORD process, HWND except = nullptr) {
    Search search{process, except, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The page shown inside the uninstaller's window: the child that holds <id>.
HWND PageControl(HWND window, int id) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (HWND control = GetDlgItem(child, id); control && IsWindowVisible(child)) return control;
    return nullptr;
}

void ExpectPageLabelsWhole(HWND window, int dpi, const char* page) {
    HDC dc = GetDC(nullptr);
    HFONT normal = PagesFont(dpi, FW_NORMAL), bold = PagesFont(dpi, FW_BOLD);
    HGDIOBJ old = SelectObject(dc, bold);
    ExpectLabelWhole(GetDlgItem(window, kTitle), dc, page);
    SelectObject(dc, normal);
    ExpectLabelWhole(GetDlgItem(window, kSubtitle), dc, page);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || !GetDlgItem(child, kPageText)) continue;
        for (HWND label = GetWindow(child, GW_CHILD); label; label = GetWindow(label, GW_HWNDNEXT)) {
            char kind[32] = "";
            GetClassNameA(label, kind, sizeof kind);
            if (lstrcmpiA(kind, "Static") == 0) ExpectLabelWhole(label, dc, page);
        }
    }
    SelectObject(dc, old);
    DeleteObject(normal);
    DeleteObject(bold);
    ReleaseDC(nullptr, dc);
}

TEST(UninstallTexts, ReadWholeAtTheScreensDpi) {
    const std::string folder = ScriptSetting("ORV_AIRCRAFT"), dpiText = ScriptSetting("ORV_DPI");
    if (folder.empty() || dpiText.empty()) GTEST_SKIP() << "installer_test.sh passes the install and the dpi";
    const int dpi = std::stoi(dpiText), others = std::stoi(ScriptSetting("ORV_OTHERS"));
    ScreenDpiSetting screen(static_cast<DWORD>(dpi));

    // Run in place (_?=, unquoted, last), so that this process is the one that shows the pages.
    std::string command = "\"" + folder + "\\Uninstall Lastora.exe\" _?=" + folder;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    CloseHandle(info.hThread);
    HWND window = nullptr;
    for (int tries = 0; tries < 600 && !window; ++tries)
        if (!(window = FindWindowOf(info.dwProcessId))) Sleep(100);
    ASSERT_NE(window, nullptr) << "no uninstall window";

    Sleep(500);
    HWND folderLabel = PageControl(window, kFolderLabel);
    ASSERT_NE(folderLabel, nullptr) << "no confirm page";
    EXPECT_EQ(Narrow(TextOf(folderLabel)), "Folder:");
    ExpectPageLabelsWhole(window, dpi, "the confirm page");

    const bool kept = GetFileAttributesA((folder + "\\Aircraft.cfg.before-lastora").c_str()) != INVALID_FILE_ATTRIBUTES;
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(kNext, BN_CLICKED), 0);
    // Done when the button that goes on is enabled again; the question on the
    // way (the original Aircraft.cfg back?) is answered No, as a silent run does.
    Sleep(1000);
    bool asked = false;
    for (int tries = 0; tries < 1200 && !IsWindowEnabled(GetDlgItem(window, kNext)); ++tries) {
        if (HWND box = FindWindowOf(info.dwProcessId, window)) {
            if (!asked) ExpectQuestionSaysWhatYesUndoes(box);
            asked = true;
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
        }
        Sleep(100);
    }
    EXPECT_EQ(asked, kept) << "the original Aircraft.cfg back? asked only where Lastora kept one";
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(window, kNext))) << "the uninstall did not finish";
    Sleep(500);
    ExpectPageLabelsWhole(window, dpi, "the finished page");

    HWND list = PageControl(window, kDetails);
    ASSERT_NE(list, nullptr) << "no details list";
    // What the list shows is what it draws afresh: no row left on the
    // screen as it was drawn before the list was widened.
    const std::vector<DWORD> shown = ScreenPixels(list);
    InvalidateRect(list, nullptr, TRUE);
    Sleep(1000);
    EXPECT_TRUE(!shown.empty() && ScreenPixels(list) == shown) << "the details list shows rows it no longer draws";
    // Its column as wide as the list itself asks for its rows to be drawn whole.
    const auto column = SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
    EXPECT_GE(column, SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0)) << "the details' column is too narrow";
    // And the list shows it whole: no row is read by scrolling sideways.
    RECT shownList{};
    GetClientRect(list, &shownList);
    EXPECT_LE(column, shownList.right) << "the details' rows are wider than the list";
    RemoteMemory remote(info.dwProcessId);
    ASSERT_TRUE(remote.Ready());
    const std::vector<Row> rows = DetailRows(list, remote);
    ASSERT_FALSE(rows.empty());
    HDC dc = GetDC(nullptr);
    HFONT font = PagesFont(dpi, FW_NORMAL);
    HGDIOBJ old = SelectObject(dc, font);
    std::string all;
    int widest = 0;
    for (const Row& row : rows) {
        widest = std::max(widest, row.textWidth);
        const std::string text = Narrow(row.text);
        all += text + "\n";
        EXPECT_GE(row.labelWidth, row.textWidth) << "\"" << text << "\" is cut";
        // The list's font is the one the labels were measured in.
        EXPECT_EQ(TextWidth(dc, row.text), row.textWidth) << text;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    const std::string stays = others == 1 ? "vandrel.gau stays: used by 1 other install."
                                          : "vandrel.gau stays: used by " + std::to_string(others) + " other installs.";
    EXPECT_NE(all.find(stays + "\n"), std::string::npos) << all;
    std::printf("%d dpi: %zu rows, the widest %d pixels in a column of %d\n", dpi, rows.size(), widest,
                static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0)));

    PostMessageA(window, WM_COMMAND, MAKEWPARAM(kNext, BN_CLICKED), 0);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, LastoraProcess::kStartTimeoutMs), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    EXPECT_EQ(code, 0u);
}

}  // namespace

namespace {

// An uninstall with its pages whose question about the original Aircraft.cfg
// is answered Yes, as a pilot answers it: installer_test.sh passes
//   ORV_AIRCRAFT  the install's aircraft folder, whose uninstaller runs here,
//   ORV_ANSWER    yes,
// and checks the files. The details' rows are printed ("detail: <row>"),
// for the script to read which files changed.
TEST(UninstallAnswers, YesPutsTheOriginalBack) {
    const std::string folder = ScriptSetting("ORV_AIRCRAFT");
    if (folder.empty() || ScriptSetting("ORV_ANSWER") != "yes")
        GTEST_SKIP() << "installer_test.sh passes the install and the answer";
    std::string command = "\"" + folder + "\\Uninstall Lastora.exe\" _?=" + folder;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    CloseHandle(info.hThread);
    HWND window = nullptr;
    for (int tries = 0; tries < 600 && !window; ++tries)
        if (!(window = FindWindowOf(info.dwProcessId))) Sleep(100);
    ASSERT_NE(window, nullptr) << "no uninstall window";
    Sleep(500);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(kNext, BN_CLICKED), 0);
    Sleep(1000);
    int asked = 0;
    for (int tries = 0; tries < 1200 && !IsWindowEnabled(GetDlgItem(window, kNext)); ++tries) {
        if (HWND box = FindWindowOf(info.dwProcessId, window)) {
            ++asked;
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
            for (int gone = 0; gone < 100 && IsWindow(box) && IsWindowVisible(box); ++gone) Sleep(100);
        }
        Sleep(100);
    }
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(window, kNext))) << "the uninstall did not finish";
    EXPECT_EQ(asked, 1) << "the question about the original Aircraft.cfg";
    Sleep(500);
    HWND list = PageControl(window, kDetails);
    ASSERT_NE(list, nullptr) << "no details list";
    RemoteMemory remote(info.dwProcessId);
    ASSERT_TRUE(remote.Ready());
    for (const Row& row : DetailRows(list, remote)) std::printf("detail: %s\n", Narrow(row.text).c_str());
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(kNext, BN_CLICKED), 0);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, LastoraProcess::kStartTimeoutMs), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    EXPECT_EQ(code, 0u);
}

}  // namespace
