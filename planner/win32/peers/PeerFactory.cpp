#include "PeerFactory.h"

#include "BoxDrawnPeers.h"
#include "ComboBoxPeer.h"
#include "FormWindow.h"
#include "PaintedPeers.h"
#include "SpinEditPeer.h"
#include "StandardPeers.h"

namespace {

bool InBox(const FormWindow& form, const TControl& control) {
    const TControl* parent = form.Form().ParentOf(control);
    return dynamic_cast<const TPanel*>(parent) || dynamic_cast<const TGroupBox*>(parent);
}

// Plain text, which nobody clicks; the styled labels (links, summaries) keep
// their windows, where the user's tools read them.
bool Plain(const TLabel& label) {
    return !label.IsLink && !label.RedText && label.Style == FontStyle::Regular && label.FontName.empty() &&
           label.FontHeight == 0 && label.Cursor == CursorShape::Default;
}

}  // namespace

std::unique_ptr<ChildWindow> MakePeer(FormWindow& form, TControl& control) {
    if (InBox(form, control)) {
        if (auto* c = dynamic_cast<TLabel*>(&control); c && Plain(*c)) return std::make_unique<BoxLabelPeer>(form, *c);
        if (auto* c = dynamic_cast<TBevel*>(&control)) return std::make_unique<BoxBevelPeer>(form, *c);
    }
    if (auto* c = dynamic_cast<TSpinEdit*>(&control)) return std::make_unique<SpinEditPeer>(form, *c);
    if (auto* c = dynamic_cast<TComboBox*>(&control)) return std::make_unique<ComboBoxPeer>(form, *c);
    if (auto* c = dynamic_cast<TScrollBar*>(&control)) return std::make_unique<ScrollBarPeer>(form, *c);
    if (auto* c = dynamic_cast<TRadioButton*>(&control)) return std::make_unique<RadioButtonPeer>(form, *c);
    if (auto* c = dynamic_cast<TButton*>(&control)) return std::make_unique<ButtonPeer>(form, *c);
    if (auto* c = dynamic_cast<TLabel*>(&control)) return std::make_unique<LabelPeer>(form, *c);
    if (auto* c = dynamic_cast<TEdit*>(&control)) return std::make_unique<EditPeer>(form, *c);
    if (auto* c = dynamic_cast<TGauge*>(&control)) return std::make_unique<GaugePeer>(form, *c);
    if (auto* c = dynamic_cast<TImage*>(&control)) return std::make_unique<PicturePeer>(form, *c);
    if (auto* c = dynamic_cast<TPanel*>(&control)) return std::make_unique<BoxPeer>(form, *c);
    if (auto* c = dynamic_cast<TGroupBox*>(&control)) return std::make_unique<BoxPeer>(form, *c);
    if (auto* c = dynamic_cast<TBevel*>(&control)) return std::make_unique<BevelPeer>(form, *c);
    if (auto* c = dynamic_cast<TTimer*>(&control)) return std::make_unique<TimerPeer>(form, *c);
    return nullptr;
}
