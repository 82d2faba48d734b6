#include "AccessibleObject.h"

#include <oleacc.h>

#include "NativePeer.h"
#include "system/SystemLibrary.h"

// The accessibility library and COM load on an assistive tool's first
// request, not with the program, whose start would wait for them; XP has
// every function used here. Each comes from the system folder by its full
// path: oleacc.dll is no known DLL, and a copy beside the program would
// otherwise be taken first.
namespace {

struct AccessibilityLibrary {
    HRESULT(WINAPI* createStandard)(HWND, LONG, REFIID, void**) = nullptr;
    LRESULT(WINAPI* resultFromObject)(REFIID, WPARAM, IUnknown*) = nullptr;
    BSTR(WINAPI* allocString)(const OLECHAR*, UINT) = nullptr;
};

template <typename Function>
void Find(Function& function, HMODULE library, const char* name) {
    if (library) function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const AccessibilityLibrary& Library() {
    static const AccessibilityLibrary library = [] {
        AccessibilityLibrary found;
        HMODULE oleacc = LoadSystemLibrary(L"oleacc.dll");
        HMODULE oleaut = LoadSystemLibrary(L"oleaut32.dll");
        Find(found.createStandard, oleacc, "CreateStdAccessibleObject");
        Find(found.resultFromObject, oleacc, "LresultFromObject");
        Find(found.allocString, oleaut, "SysAllocStringLen");
        // Handing the object to the tool's process marshals it, which takes
        // COM on this thread.
        HRESULT(WINAPI * initialize)(void*) = nullptr;
        Find(initialize, LoadSystemLibrary(L"ole32.dll"), "CoInitialize");
        if (initialize) initialize(nullptr);
        return found;
    }();
    return library;
}

BSTR ToBstr(const std::string& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    BSTR bstr = Library().allocString(nullptr, static_cast<UINT>(length));
    if (bstr) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bstr, length);
    return bstr;
}

bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The system's object for the window, with the peer's facts in place of its
// name, role and value where the peer gives them. Everything else, and every
// question about the window's parts, goes to the system's object. COM
// interfaces end their objects through Release, never a destructor call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class NamedAccessible final : public IAccessible {
public:
    NamedAccessible(NativePeer& peer, HWND hwnd, IAccessible* standard)
        : peer_(peer), hwnd_(hwnd), standard_(standard) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDispatch)) ||
            IsEqualIID(riid, __uuidof(IAccessible))) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        if (IsEqualIID(riid, __uuidof(IEnumVARIANT)) || IsEqualIID(riid, __uuidof(IOleWindow)))
            return standard_->QueryInterface(riid, out);
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, lcid, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
        return standard_->GetIDsOfNames(riid, names, count, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
        return standard_->Invoke(id, riid, lcid, flags, parameters, result, exception, argumentError);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child) || !name) return standard_->get_accName(child, name);
        const std::string mine = Facts().name;
        if (mine.empty()) return standard_->get_accName(child, name);
        *name = ToBstr(mine);
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child) || !role) return standard_->get_accRole(child, role);
        const long mine = Facts().role;
        if (mine == 0) return standard_->get_accRole(child, role);
        VariantInitInPlace(role);
        role->vt = VT_I4;
        role->lVal = mine;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!IsSelf(child) || !value) return standard_->get_accValue(child, value);
        const std::string mine = Facts().value;
        if (mine.empty()) return standard_->get_accValue(child, value);
        *value = ToBstr(mine);
        return *value ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        const HRESULT system = standard_->get_accState(child, state);
        if (!IsSelf(child) || !state) return system;
        const long mine = Facts().state;
        if (mine == 0) return system;
        if (FAILED(system) || state->vt != VT_I4) {
            VariantInitInPlace(state);
            state->vt = VT_I4;
            state->lVal = 0;
        }
        state->lVal |= mine;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
        return standard_->get_accHelp(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return standard_->get_accKeyboardShortcut(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override {
        return standard_->get_accDefaultAction(child, text);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    ~NamedAccessible() { standard_->Release(); }

    // A tool may hold the object after the window has gone (at the end).
    AccessibleFacts Facts() const { return IsWindow(hwnd_) ? peer_.Accessible(hwnd_) : AccessibleFacts{}; }

    static void VariantInitInPlace(VARIANT* variant) {
        ZeroMemory(variant, sizeof *variant);
        variant->vt = VT_EMPTY;
    }

    NativePeer& peer_;
    HWND hwnd_;
    IAccessible* standard_;
    LONG references_ = 1;
};
#pragma GCC diagnostic pop

}  // namespace

bool AnswerObjectRequest(NativePeer& peer, HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return false;
    const AccessibilityLibrary& library = Library();
    if (!library.createStandard || !library.resultFromObject || !library.allocString) return false;
    IAccessible* standard = nullptr;
    if (FAILED(
            library.createStandard(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))) ||
        !standard)
        return false;
    auto* named = new NamedAccessible(peer, hwnd, standard);
    result = library.resultFromObject(__uuidof(IAccessible), wParam, named);
    named->Release();
    return true;
}
