#include "PeerFactory.h"

#include "ComboBoxPeer.h"
#include "PaintedPeers.h"
#include "SpinEditPeer.h"
#include "StandardPeers.h"

std::unique_ptr<ChildWindow> MakePeer(FormWindow& form, TControl& control) {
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
