/*
 * Gives screen readers a COM object for a control's client area. AccessibleAnchor makes it on the
 * first request it can answer and holds one reference, while clients may hold more and keep it
 * longer than the control lives. Queries about the control fetch a fresh description from its
 * source, work out which element the child id names, and then answer from the description or pass
 * the question to the system's standard object. Disconnecting cuts the object off from its source
 * before the anchor lets go. ComApartment pairs COM's start and end on a thread.
 */
#include "ui/controls/accessible_object.h"

#include <objbase.h>
#include <oleacc.h>
#include <oleauto.h>

#include <new>
#include <string>
#include <utility>

namespace tessiva {

// The constants in accessible_info.h are written out by hand, so the build stops here if one of
// those listed differs from oleacc.h.
static_assert(accessible_role::client == ROLE_SYSTEM_CLIENT && accessible_role::list_item == ROLE_SYSTEM_LISTITEM &&
              accessible_role::push_button == ROLE_SYSTEM_PUSHBUTTON && accessible_role::slider == ROLE_SYSTEM_SLIDER &&
              accessible_role::combo_box == ROLE_SYSTEM_COMBOBOX && accessible_role::static_text == ROLE_SYSTEM_STATICTEXT &&
              accessible_role::scroll_bar == ROLE_SYSTEM_SCROLLBAR && accessible_role::radio_button == ROLE_SYSTEM_RADIOBUTTON);
static_assert(accessible_state::checked == STATE_SYSTEM_CHECKED && accessible_state::selected == STATE_SYSTEM_SELECTED &&
              accessible_state::focusable == STATE_SYSTEM_FOCUSABLE && accessible_state::has_popup == STATE_SYSTEM_HASPOPUP &&
              accessible_state::collapsed == STATE_SYSTEM_COLLAPSED && accessible_state::read_only == STATE_SYSTEM_READONLY);

namespace {

// IID_IAccessible from MinGW's import library names the import thunk, not
// the GUID; __uuidof gives the GUID itself.
const IID& iid_accessible() { return __uuidof(IAccessible); }

// An empty text gives S_FALSE and leaves the null the caller has put in *out. Otherwise the client
// receives the new BSTR and has to free it.
HRESULT put_text(BSTR* out, const std::wstring& text) {
    if (text.empty()) return S_FALSE;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

void put_long(VARIANT* out, long value) {
    out->vt = VT_I4;
    out->lVal = value;
}

}  // namespace

// Lives by its reference count; the private destructor keeps other code from deleting it or
// placing it on the stack. A null source_ means disconnected. A null inner_ means the standard
// object could not be made or has been released, so it is tested before each delegation.
class AccessibleObject final : public IAccessible {
public:
    // The source is kept by address and must stay alive until disconnect().
    AccessibleObject(HWND hwnd, const AccessibleSource& source) : hwnd_(hwnd), source_(&source) {
        void* inner = nullptr;
        // A failure here is tolerated: the name, role and state still come from the description,
        // and delegated questions get a fallback result.
        if (SUCCEEDED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, iid_accessible(), &inner)))
            inner_ = static_cast<IAccessible*>(inner);
    }
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    // inner_ is emptied before it is released, so a call coming back in during Release finds null,
    // and a second disconnect does nothing.
    void disconnect() noexcept {
        source_ = nullptr;
        if (inner_) std::exchange(inner_, nullptr)->Release();
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        // One pointer serves all three ids, because IAccessible derives from IDispatch, which
        // derives from IUnknown.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == iid_accessible()) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Interlocked because AddRef and Release do not pass through call() and its thread test.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        // The result is held in a local, since references_ is gone once the object is deleted.
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: clients use the IAccessible methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        // Zero says that there is no type information, in line with the E_NOTIMPL answers below.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        // The description holds no parent, so the standard object answers.
        return call([&](const AccessibleInfo*) { return inner_ ? inner_->get_accParent(parent) : S_FALSE; });
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return call([&](const AccessibleInfo* info) -> HRESULT {
            // With items, only they are counted, so the child ids 1 to n mean items in the other
            // methods too; without items, the standard object counts.
            if (has_items(info)) {
                *count = static_cast<long>(info->items.size());
                return S_OK;
            }
            return inner_ ? inner_->get_accChildCount(count) : S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return call([&](const AccessibleInfo* info) -> HRESULT {
            // S_FALSE with a null object tells the client that the item exists but has no object
            // of its own, and is to be asked about through this one by its child id. CHILDID_SELF
            // is not a child, so item_of() gives 0 and the answer is E_INVALIDARG.
            if (has_items(info)) return item_of(child, *info) > 0 ? S_FALSE : E_INVALIDARG;  // plain elements
            return inner_ ? inner_->get_accChild(child, out) : E_INVALIDARG;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        return call([&](const AccessibleInfo* info) -> HRESULT {
            // What reaches the default case is a 1-based item that target() has range-checked:
            // item 3 reads items[2].
            switch (const long item = target(child, info)) {
                case kInner:
                    return inner_ ? inner_->get_accName(child, name) : S_FALSE;
                case CHILDID_SELF:
                    return put_text(name, info->name);
                case kInvalid:
                    return E_INVALIDARG;
                default:
                    return put_text(name, info->items[static_cast<std::size_t>(item - 1)].name);
            }
        });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        return call([&](const AccessibleInfo* info) -> HRESULT {
            switch (target(child, info)) {
                case kInner:
                    return inner_ ? inner_->get_accValue(child, value) : S_FALSE;
                case CHILDID_SELF:
                    // A value that is present but empty ends as S_FALSE; only an absent one is
                    // left to the standard object.
                    if (info->value) return put_text(value, *info->value);
                    return inner_ ? inner_->get_accValue(child, value) : S_FALSE;
                case kInvalid:
                    return E_INVALIDARG;
                default:
                    return S_FALSE;
            }
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return delegate_text(child, text, &IAccessible::get_accDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
        return delegate_text(child, text, &IAccessible::get_accHelp);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return delegate_text(child, text, &IAccessible::get_accKeyboardShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        if (!file || !topic) return E_POINTER;
        *file = nullptr;
        *topic = 0;
        // There is no topic to give; call() is used for its connection and thread checks.
        return call([&](const AccessibleInfo*) { return S_FALSE; });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        VariantInit(role);
        return call([&](const AccessibleInfo* info) -> HRESULT {
            switch (target(child, info)) {
                case kInner:
                    return inner_ ? inner_->get_accRole(child, role) : S_FALSE;
                case CHILDID_SELF:
                    put_long(role, info->role);
                    return S_OK;
                case kInvalid:
                    return E_INVALIDARG;
                default:
                    put_long(role, info->item_role);
                    return S_OK;
            }
        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        VariantInit(state);
        return call([&](const AccessibleInfo* info) -> HRESULT {
            const long item = target(child, info);
            if (item == kInner) return inner_ ? inner_->get_accState(child, state) : S_FALSE;
            if (item == kInvalid) return E_INVALIDARG;
            if (item == CHILDID_SELF) {
                // Joined by OR, so the source can add states but cannot take away one that the
                // window reports.
                put_long(state, window_state() | info->state);
                return S_OK;
            }
            // Items are not windows, so their state is put together here. The keyboard focus
            // belongs to the control's window; a selected item shows as focused while that window
            // has it.
            long s = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
            if (!IsWindowVisible(hwnd_)) s |= STATE_SYSTEM_INVISIBLE;
            if (info->items[static_cast<std::size_t>(item - 1)].selected) {
                s |= STATE_SYSTEM_SELECTED;
                if (GetFocus() == hwnd_) s |= STATE_SYSTEM_FOCUSED;
            }
            put_long(state, s);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        VariantInit(focus);
        return call([&](const AccessibleInfo* info) -> HRESULT {
            if (!has_items(info)) return inner_ ? inner_->get_accFocus(focus) : S_FALSE;
            // Without the focus the answer is S_FALSE and an empty variant. With it, the first
            // selected item is named, or the control itself when none is selected.
            if (GetFocus() != hwnd_) return S_FALSE;
            put_long(focus, selected_item(*info).value_or(CHILDID_SELF));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        VariantInit(selection);
        return call([&](const AccessibleInfo* info) -> HRESULT {
            if (!has_items(info)) return inner_ ? inner_->get_accSelection(selection) : S_FALSE;
            // Only the first selected item is told, even when several are marked.
            const auto item = selected_item(*info);
            if (!item) return S_FALSE;
            put_long(selection, *item);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!action) return E_POINTER;
        *action = nullptr;
        return call([&](const AccessibleInfo* info) -> HRESULT {
            const long item = target(child, info);
            if (item == CHILDID_SELF && !info->default_action.empty()) return put_text(action, info->default_action);
            if (item == CHILDID_SELF || item == kInner)
                return inner_ ? inner_->get_accDefaultAction(child, action) : S_FALSE;
            // Items have no default action, which matches accDoDefaultAction() turning them down.
            return item == kInvalid ? E_INVALIDARG : S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return call([&](const AccessibleInfo* info) -> HRESULT {
            const long item = target(child, info);
            if (item == CHILDID_SELF || item == kInner) return inner_ ? inner_->accSelect(flags, child) : E_NOTIMPL;
            // A bad child id and a valid item are told apart: the first is an invalid argument,
            // the second an action that items do not support.
            return item == kInvalid ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
        });
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        return call([&](const AccessibleInfo* info) -> HRESULT {
            const long item = target(child, info);
            if (item == CHILDID_SELF || item == kInner)
                return inner_ ? inner_->accLocation(left, top, width, height, child) : S_FALSE;
            if (item == kInvalid) return E_INVALIDARG;
            const auto& bounds = info->items[static_cast<std::size_t>(item - 1)].bounds;
            // An item without bounds leaves the four zeros set above.
            if (!bounds) return S_FALSE;
            RECT r = *bounds;
            // Clients expect screen coordinates. Passing 2 converts both corners of the rectangle:
            // an item from 10 to 60 in a client area that starts at 200 on the screen gets left
            // 210 and width 50.
            MapWindowPoints(hwnd_, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
            *left = r.left;
            *top = r.top;
            *width = r.right - r.left;
            *height = r.bottom - r.top;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        VariantInit(end);
        return call([&](const AccessibleInfo* info) -> HRESULT {
            const long item = target(start, info);
            // From the control itself, only the step down to the first or last item is answered
            // here; moves to its neighbours are left to the standard object.
            if (item == kInner || (item == CHILDID_SELF && direction != NAVDIR_FIRSTCHILD &&
                                   direction != NAVDIR_LASTCHILD))
                return inner_ ? inner_->accNavigate(direction, start, end) : S_FALSE;
            if (item == kInvalid) return E_INVALIDARG;
            const long count = static_cast<long>(info->items.size());
            // With three items, the first child is 1, the last is 3, and next from 3 gives 4,
            // which the range test turns into S_FALSE. A direction not handled leaves 0 and ends
            // the same way, as does an empty list.
            long to = 0;
            if (item == CHILDID_SELF) to = direction == NAVDIR_FIRSTCHILD ? 1 : count;
            else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) to = item + 1;
            else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) to = item - 1;
            if (to < 1 || to > count) return S_FALSE;
            put_long(end, to);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!hit) return E_POINTER;
        VariantInit(hit);
        return call([&](const AccessibleInfo* info) -> HRESULT {
            if (!inner_) return S_FALSE;
            const HRESULT result = inner_->accHitTest(x, y, hit);
            // The standard object decides first whether the point hits this control. A miss, or a
            // hit on something other than the control itself, goes back unchanged; only
            // CHILDID_SELF is narrowed down to an item.
            if (!has_items(info) || result != S_OK || hit->vt != VT_I4 || hit->lVal != CHILDID_SELF) return result;
            POINT p{x, y};
            // The point arrives in screen coordinates, while item bounds are in client
            // coordinates.
            ScreenToClient(hwnd_, &p);
            // The first item containing the point wins. PtInRect leaves out the right and bottom
            // edges, so two items that share an edge do not both claim it. With no match, the
            // CHILDID_SELF already in the variant stands.
            for (std::size_t i = 0; i < info->items.size(); ++i)
                if (const auto& b = info->items[i].bounds; b && PtInRect(&*b, p)) {
                    put_long(hit, static_cast<long>(i + 1));
                    break;
                }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return call([&](const AccessibleInfo* info) -> HRESULT {
            const long item = target(child, info);
            if (item == CHILDID_SELF || item == kInner) return inner_ ? inner_->accDoDefaultAction(child) : E_NOTIMPL;
            return item == kInvalid ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
        });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Reached through the last Release; releases the standard object if no disconnect came before.
    ~AccessibleObject() { disconnect(); }

    // Both markers are negative, so they cannot be mistaken for CHILDID_SELF, which is 0, or for
    // an item number.
    static constexpr long kInner = -1;    // not ours: the standard object answers
    static constexpr long kInvalid = -2;  // no such child

    static bool has_items(const AccessibleInfo* info) { return info && !info->items.empty(); }

    // 1-based item of a child id, 0 for none.
    static long item_of(const VARIANT& child, const AccessibleInfo& info) {
        // The type is tested first, because lVal means something only in a VT_I4 variant.
        if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > static_cast<long>(info.items.size())) return 0;
        return child.lVal;
    }

    // What a child id means here: CHILDID_SELF, an item (1-based), kInner
    // or kInvalid.
    static long target(const VARIANT& child, const AccessibleInfo* info) {
        // The order of the tests matters. Without a description everything goes to the standard
        // object, whatever the child id. CHILDID_SELF is recognised before the items are looked
        // at, so a control without items still answers for itself, while its other ids go to the
        // standard object. With three items, 3 is an item and 4 is kInvalid.
        if (!info) return kInner;
        if (child.vt != VT_I4) return kInvalid;
        if (child.lVal == CHILDID_SELF) return CHILDID_SELF;
        if (!has_items(info)) return kInner;
        return item_of(child, *info) > 0 ? child.lVal : kInvalid;
    }

    static std::optional<long> selected_item(const AccessibleInfo& info) {
        for (std::size_t i = 0; i < info.items.size(); ++i)
            if (info.items[i].selected) return static_cast<long>(i + 1);
        return std::nullopt;
    }

    long window_state() const {
        long s = 0;
        if (!IsWindowVisible(hwnd_)) s |= STATE_SYSTEM_INVISIBLE;
        if (!IsWindowEnabled(hwnd_)) s |= STATE_SYSTEM_UNAVAILABLE;
        if (GetWindowLongW(hwnd_, GWL_STYLE) & WS_TABSTOP) s |= STATE_SYSTEM_FOCUSABLE;
        // A window that has the focus is plainly focusable, even without WS_TABSTOP.
        if (GetFocus() == hwnd_) s |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE;
        return s;
    }

    // Runs one method with the control's description: cut off once the
    // control is gone, refused from another thread, never throwing.
    template <class F>
    HRESULT call(F&& method) noexcept {
        // Clients may call after the control is gone. source_ is null after disconnect(), and
        // IsWindow catches a window destroyed before that.
        if (!source_ || !IsWindow(hwnd_)) return CO_E_OBJNOTCONNECTED;
        // The control's data belongs to the creating thread, and GetFocus() reports only the
        // calling thread's focus, so an answer from elsewhere would be wrong.
        if (GetCurrentThreadId() != thread_) return RPC_E_WRONG_THREAD;
        // Exceptions must not cross a COM boundary, and since this function is noexcept, one that
        // escaped would end the program.
        try {
            const std::optional<AccessibleInfo> info = source_->accessible_info();
            // The description lives only for this call, so methods copy what they return. An empty
            // one is passed as null, which target() maps to kInner.
            return method(info ? &*info : nullptr);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
    }

    // Shared by the three text getters with the same signature; the member pointer picks the one
    // to run on the standard object. Valid items have no such texts and get S_FALSE.
    HRESULT delegate_text(VARIANT child, BSTR* text, HRESULT (STDMETHODCALLTYPE IAccessible::*method)(VARIANT, BSTR*)) {
        if (!text) return E_POINTER;
        *text = nullptr;
        return call([&](const AccessibleInfo* info) -> HRESULT {
            const long item = target(child, info);
            if (item == CHILDID_SELF || item == kInner) return inner_ ? (inner_->*method)(child, text) : S_FALSE;
            return item == kInvalid ? E_INVALIDARG : S_FALSE;
        });
    }

    // The first reference belongs to the anchor, which gives it back in
    // AccessibleAnchor::disconnect().
    LONG references_ = 1;
    HWND hwnd_;
    const AccessibleSource* source_;
    IAccessible* inner_ = nullptr;
    // Taken at construction, so the object has to be made on the control's own thread.
    DWORD thread_ = GetCurrentThreadId();
};

// Gives nothing when the request is for another object id, when the source has no description, or
// when making the object throws.
std::optional<LRESULT> AccessibleAnchor::answer(HWND hwnd, WPARAM wparam, LPARAM lparam,
                                                const AccessibleSource& source) noexcept {
    // The object id arrives as a DWORD in the low half.
    if (static_cast<LONG>(static_cast<DWORD>(lparam)) != OBJID_CLIENT) return std::nullopt;
    try {
        if (!source.accessible_info()) return std::nullopt;
        // One object serves all requests until disconnect(), so the window and source of the first
        // one are those it keeps.
        if (!object_) object_ = new AccessibleObject(hwnd, source);
    } catch (...) {
        return std::nullopt;
    }
    // LresultFromObject takes its own reference for the client, so the anchor's is not released
    // here.
    return LresultFromObject(iid_accessible(), wparam, static_cast<IAccessible*>(object_));
}

void AccessibleAnchor::disconnect() noexcept {
    if (!object_) return;
    // object_ is emptied first, so a nested or second call returns at once. The source is cut off
    // before the clients are dropped, and the anchor's reference goes last because it keeps the
    // object alive through CoDisconnectObject.
    AccessibleObject* object = std::exchange(object_, nullptr);
    object->disconnect();
    // Clients in other processes lose their proxies now, not at their next call.
    CoDisconnectObject(static_cast<IAccessible*>(object), 0);
    object->Release();
}

void AccessibleAnchor::changed(HWND hwnd, DWORD event, long child) noexcept {
    // Sent for OBJID_CLIENT, the one id that answer() accepts, so a client that follows the event
    // up reaches this object. The child is CHILDID_SELF or a 1-based item.
    if (hwnd) NotifyWinEvent(event, hwnd, OBJID_CLIENT, child);
}

ComApartment::ComApartment() {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE: already single-threaded here; it still wants its uninitialise.
    initialised_ = SUCCEEDED(result);
}

ComApartment::~ComApartment() {
    // A failed start, such as on a thread that is already multithreaded, must not be balanced, or
    // it would undo an initialisation made elsewhere. COM counts per thread, so this has to run on
    // the constructor's thread.
    if (initialised_) CoUninitialize();
}

}  // namespace tessiva
