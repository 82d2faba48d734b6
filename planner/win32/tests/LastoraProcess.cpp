#include "LastoraProcess.h"

#include <utility>
#include <vector>

namespace {

constexpr DWORD kPollMs = 100;

std::string ClassName(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

struct TopLevelSearch {
    DWORD processId;
    const std::function<bool(HWND)>* match;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TopLevelSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window) || !(*search->match)(window)) return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK FirstWindow(HWND window, LPARAM found) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

std::string ProgramPath() {
    // The test lives in tests/ next to the program.
    char own[MAX_PATH];
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    std::string path(own);
    path.erase(path.find_last_of('\\'));
    path.erase(path.find_last_of('\\'));
    return path + "\\Lastora.exe";
}

std::string Text(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, LastoraProcess::kTimeoutMs, &length))
        return "<no answer>";
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG,
                        LastoraProcess::kTimeoutMs, &copied);
    text.resize(copied);
    return text;
}

LastoraProcess::LastoraProcess(const TestFolder& folder) : LastoraProcess(ProgramPath(), folder.Path()) {}

LastoraProcess::LastoraProcess(const std::string& program, const std::string& folder) {
    std::string command = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &info)) {
        ADD_FAILURE() << "cannot start " << command << " (error " << GetLastError() << ")";
        return;
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
    threadId_ = info.dwThreadId;
}

LastoraProcess::~LastoraProcess() {
    if (!process_) return;
    if (Running()) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, kTimeoutMs);
    }
    CloseHandle(process_);
}

bool LastoraProcess::Running() const {
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

::testing::AssertionResult LastoraProcess::WaitForExit() {
    if (!process_) return ::testing::AssertionFailure() << "the program never started";
    if (WaitForSingleObject(process_, kTimeoutMs) != WAIT_OBJECT_0)
        return ::testing::AssertionFailure() << "the program did not end";
    return ::testing::AssertionSuccess();
}

DWORD LastoraProcess::ExitCode() const {
    DWORD code = 0;
    if (!process_ || !GetExitCodeProcess(process_, &code)) return 0;
    return code;
}

::testing::AssertionResult LastoraProcess::WaitFor(const std::string& what, const std::function<bool()>& condition,
                                                   DWORD timeoutMs) const {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return ::testing::AssertionFailure() << "timed out waiting for " << what;
        Sleep(kPollMs);
    }
    Settle();
    return ::testing::AssertionSuccess();
}

// What a test sees without a message (visibility, focus, enabled state) can
// change halfway through one of the program's handlers; a message sent to its
// thread is only taken once that handler is done.
void LastoraProcess::Settle() const {
    HWND any = nullptr;
    EnumThreadWindows(threadId_, FirstWindow, reinterpret_cast<LPARAM>(&any));
    DWORD_PTR ignored = 0;
    if (any) SendMessageTimeoutA(any, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &ignored);
}

::testing::AssertionResult LastoraProcess::WaitForText(HWND window, const std::string& expected) const {
    std::string seen;
    auto result = WaitFor("the text \"" + expected + "\"", [&] {
        seen = Text(window);
        return seen == expected;
    });
    if (!result) result << " (the window reads \"" << seen << "\")";
    return result;
}

HWND LastoraProcess::FindTopLevel(const std::function<bool(HWND)>& match) const {
    TopLevelSearch search{processId_, &match, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND LastoraProcess::Form(const std::string& caption) const {
    return FindTopLevel([&](HWND w) { return ClassName(w) == "LastoraForm" && Text(w) == caption; });
}

HWND LastoraProcess::WaitForForm(const std::string& caption, DWORD timeoutMs) const {
    HWND found = nullptr;
    EXPECT_TRUE(WaitFor(
        "the window \"" + caption + "\"", [&] { return (found = Form(caption)) != nullptr; }, timeoutMs));
    return found;
}

HWND LastoraProcess::Control(HWND form, int id) const {
    HWND found = ChildWithId(form, id);
    if (!found) ADD_FAILURE() << "no control " << id;
    return found;
}

HWND LastoraProcess::Menu() const {
    return FindTopLevel([&](HWND w) { return ClassName(w) == "#32768"; });
}

HWND LastoraProcess::Box(const std::string& caption) const {
    return FindTopLevel([&](HWND w) { return ClassName(w) == "#32770" && Text(w) == caption; });
}

HWND LastoraProcess::WaitForBox(const std::string& caption, DWORD timeoutMs) const {
    HWND found = nullptr;
    EXPECT_TRUE(WaitFor(
        "a box captioned \"" + caption + "\"", [&] { return (found = Box(caption)) != nullptr; }, timeoutMs));
    return found;
}

std::string LastoraProcess::BoxText(HWND box) {
    std::string longest;
    for (HWND child : Children(box)) {
        if (ClassName(child) != "Static") continue;
        std::string text = Text(child);
        if (text.size() > longest.size()) longest = text;
    }
    return longest;
}

std::string LastoraProcess::ButtonText(HWND box, int button) {
    HWND item = GetDlgItem(box, button);
    return item && IsWindowVisible(item) ? Text(item) : "";
}

::testing::AssertionResult LastoraProcess::Answer(HWND box, int button) const {
    HWND item = ChildWithId(box, button);
    if (!item) return ::testing::AssertionFailure() << "the box has no button " << button;
    Click(item);
    return WaitFor("the box to close", [&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

void LastoraProcess::Click(HWND button) {
    PostMessageA(button, BM_CLICK, 0, 0);
}

void LastoraProcess::ClickAt(HWND window, int x, int y) {
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void LastoraProcess::TypeInto(HWND field, const std::string& keys) {
    PostMessageA(field, EM_SETSEL, 0, -1);
    TypeAtCaret(field, keys);
}

void LastoraProcess::TypeAtCaret(HWND field, const std::string& keys) {
    for (char key : keys) PostMessageA(field, WM_CHAR, static_cast<unsigned char>(key), 1);
}

void LastoraProcess::Key(HWND window, WORD key) {
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

void LastoraProcess::Paste(HWND field, const std::string& text) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(field, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, kTimeoutMs, &ignored);
    SendMessageTimeoutA(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                        kTimeoutMs, &ignored);
}

void LastoraProcess::MenuCommand(HWND form, int id) {
    PostMessageA(form, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void LastoraProcess::CloseWindow(HWND form) {
    PostMessageA(form, WM_SYSCOMMAND, SC_CLOSE, 0);
}

::testing::AssertionResult LastoraProcess::Shortcut(HWND form, WORD key, bool control) const {
    return Press(form, {key}, control ? VK_CONTROL : 0);
}

::testing::AssertionResult LastoraProcess::Press(HWND form, const std::vector<WORD>& keys, WORD modifier) const {
    SetForegroundWindow(form);
    auto front = WaitFor("the window in front", [&] { return GetForegroundWindow() == form; });
    if (!front) return front;
    std::vector<INPUT> inputs;
    auto press = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (modifier) press(modifier, false);
    for (WORD key : keys) {
        press(key, false);
        press(key, true);
    }
    if (modifier) press(modifier, true);
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
        return ::testing::AssertionFailure() << "the keys could not be sent";
    return ::testing::AssertionSuccess();
}

// The program handles what was posted to its thread in order. The window
// procedure of a plain window (DefWindowProc) handles WM_SETREDRAW FALSE by
// clearing the window's visible style, which can be read from outside; a
// second one sets it again. Sent messages would not do: they are handled
// before whatever is queued.
::testing::AssertionResult LastoraProcess::Handled(HWND painted) const {
    auto shown = [painted] { return (GetWindowLongA(painted, GWL_STYLE) & WS_VISIBLE) != 0; };
    if (!shown()) return ::testing::AssertionFailure() << "the barrier's window is hidden";
    PostMessageA(painted, WM_SETREDRAW, FALSE, 0);
    auto reached = WaitFor("the program to reach the barrier", [&] { return !shown(); });
    PostMessageA(painted, WM_SETREDRAW, TRUE, 0);
    auto restored = WaitFor("the barrier's window to show again", shown);
    RedrawWindow(painted, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    return reached ? restored : reached;
}

HWND LastoraProcess::Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(threadId_, &info) ? info.hwndFocus : nullptr;
}

bool LastoraProcess::Answers(HWND window, DWORD timeoutMs) const {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &ignored) != 0;
}

namespace {

// `area` in screen coordinates.
std::vector<std::uint32_t> ScreenPicture(RECT area) {
    POINT origin{area.left, area.top};
    const int width = area.right - area.left, height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

// The program paints once its queue is empty, and the display shows it a
// moment later: the picture counts once three looks 100 ms apart, each after
// the program has answered, agree.
std::vector<std::uint32_t> LastoraProcess::SettledScreen(HWND window, RECT area) const {
    constexpr DWORD kLookMs = 100;
    std::vector<std::uint32_t> before, now = ScreenPicture(area);
    const DWORD start = GetTickCount();
    for (int same = 0; same < 2 && GetTickCount() - start < kTimeoutMs;) {
        before = std::move(now);
        Answers(window, kTimeoutMs);
        Sleep(kLookMs);
        now = ScreenPicture(area);
        same = now == before ? same + 1 : 0;
    }
    return now;
}

std::vector<std::uint32_t> LastoraProcess::PictureOf(HWND window, RECT area) const {
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
    return SettledScreen(window, area);
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

HWND ChildWithId(HWND parent, int id) {
    for (HWND child : Children(parent))
        if (GetDlgCtrlID(child) == id) return child;
    return nullptr;
}

const TForm1& MainFormDesign() {
    static const TForm1 form;
    return form;
}

const TForm3& AboutDesign() {
    static const TForm3 form;
    return form;
}

const TForm5& WeightsDesign() {
    static const TForm5 form;
    return form;
}
