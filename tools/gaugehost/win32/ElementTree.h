// The host's side of a gauge's element list: the pictures each element shows,
// the variables it follows, and the frame the elements compose.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "GaugeModule.h"
#include "Image.h"
#include "PanelInterface.h"
#include "Simulator.h"

namespace gaugehost {

class ElementTree {
public:
    ElementTree(const GaugeModule& module, const Simulator& simulator) : module_(module), simulator_(simulator) {}

    // Loads every element's pictures. A static image's first own word then holds
    // the address of the host's image record, whose second and third words are
    // the picture's width and height.
    void Install(panel::ElementHeader* root);
    void RefreshVariables(panel::ElementHeader* root);
    void Update(panel::ElementHeader* root);  // variables, then each icon's callback picks its image
    void Generate(panel::ElementHeader* root, Rgb panelColour);
    void Kill(panel::ElementHeader* root);

    const Image& Frame() const { return frame_; }
    std::size_t ShownImage(const panel::ElementHeader* element) const;

private:
    struct ImageRecord {
        panel::Word tag;
        panel::PixelSize size;
    };
    struct ElementState {
        std::vector<Image> images;
        std::size_t shown = 0;
        ImageRecord record{};
    };
    using Visit = std::function<void(panel::ElementHeader&, int x, int y)>;

    void Walk(panel::ElementHeader* root, const Visit& visit) const;
    ElementState& State(const panel::ElementHeader& element);
    std::vector<Image> LoadIconImages(const panel::IconElement& icon) const;

    const GaugeModule& module_;
    const Simulator& simulator_;
    std::map<const panel::ElementHeader*, std::unique_ptr<ElementState>> states_;
    Image frame_;
};

}  // namespace gaugehost
