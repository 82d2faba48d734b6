/*
 * Holds the host's pictures for a gauge's elements and composes them into one frame. Walk goes
 * through the element lists in the module's memory, and the other steps run on top of it. Install
 * must come first, because it creates the entries in states_ that Update and Generate look up.
 * Update sets which image an icon shows, Generate uses that choice to size and paint frame_, and
 * Kill drops the entries again.
 */
#include "ElementTree.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HostError.h"

using namespace panel;

namespace gaugehost {
namespace {

constexpr int kMaxDepth = 32;                 // deeper than any real gauge: a list that loops
constexpr Word kImageRecordTag = 0x474D4948;  // "HIMG"

std::string ElementName(const ElementHeader& element) {
    return "element of kind " + std::to_string(element.kind) + " (bitmap " + std::to_string(element.resource) + ")";
}

}  // namespace

// Visits depth first, a parent before its children, so in Generate the children are painted over
// it. Positions add up on the way down: a root at (10, 5) with a child at (3, 4) puts the child at
// (13, 9).
void ElementTree::Walk(ElementHeader* root, const Visit& visit) const {
    const std::function<void(ElementHeader*, int, int, int)> visitFrom = [&](ElementHeader* element, int x, int y,
                                                                             int depth) {
        // The root has depth 0, so 33 levels pass and the next one throws. Without the limit, a
        // child list leading back to its own parent would recurse until the stack ran out.
        if (depth > kMaxDepth) throw HostError("element list nests deeper than " + std::to_string(kMaxDepth));
        // Every element, as large as its kind, and every child list lie in the module.
        module_.CheckInside(element, sizeof *element, "an element");
        if (element->kind == kElementIcon) module_.CheckInside(element, sizeof(IconElement), "an icon element");
        if (element->kind == kElementStaticImage)
            module_.CheckInside(element, sizeof(StaticImageElement), "a static image element");
        const int ex = x + element->x, ey = y + element->y;
        visit(*element, ex, ey);
        if (element->children)
            for (ElementHeader** child = element->children;; ++child) {
                // The list carries no count and ends at a null pointer, so each slot is checked
                // before it is read.
                module_.CheckInside(child, sizeof(void*), "an element's child list");
                if (!*child) break;
                visitFrom(*child, ex, ey, depth + 1);
            }
    };
    if (!root) throw HostError("element list without a first element");
    visitFrom(root, 0, 0, 0);
}

ElementTree::ElementState& ElementTree::State(const ElementHeader& element) {
    const auto found = states_.find(&element);
    if (found == states_.end()) throw HostError(ElementName(element) + " used before element-list install");
    return *found->second;
}

std::vector<Image> ElementTree::LoadIconImages(const IconElement& icon) const {
    // An icon names its first picture only; the others are the module's next
    // bitmap resources in ascending order of id, wherever the ids skip.
    const std::size_t count = std::max<Word>(icon.image_count, 1);
    const std::vector<Word> ids = module_.BitmapIds();
    auto first = std::find(ids.begin(), ids.end(), icon.head.resource);
    if (first == ids.end())
        throw HostError("icon's first bitmap " + std::to_string(icon.head.resource) + " is missing");
    // With bitmaps 10, 11 and 14, an icon starting at 11 with two images gets 11 and 14; with
    // three it is refused, as only two ids remain.
    if (static_cast<std::size_t>(ids.end() - first) < count)
        throw HostError("icon from bitmap " + std::to_string(icon.head.resource) + " has " + std::to_string(count) +
                        " images, but the module has only " + std::to_string(ids.end() - first) +
                        " bitmaps from there on");
    std::vector<Image> images;
    for (std::size_t i = 0; i < count; ++i) images.push_back(module_.LoadBitmapResource(first[i]));
    return images;
}

void ElementTree::Install(ElementHeader* root) {
    Walk(root, [&](ElementHeader& element, int, int) {
        // Installing an element again replaces its old state. The state sits on the heap, so the
        // record address written into the element below holds for as long as that state lives.
        auto& elementState = states_[&element];
        elementState = std::make_unique<ElementState>();
        if (element.kind == kElementStaticImage) {
            // The record's address is stored first: a gauge may use it even when the picture fails to load.
            elementState->record = {kImageRecordTag, {0, 0}};
            reinterpret_cast<StaticImageElement&>(element).host_image[0] =
                reinterpret_cast<Word>(&elementState->record);
            elementState->images.push_back(module_.LoadBitmapResource(element.resource));
            elementState->record.size = {elementState->images.front().width, elementState->images.front().height};
        } else if (element.kind == kElementIcon) {
            elementState->images = LoadIconImages(reinterpret_cast<IconElement&>(element));
        } else {
            throw HostError(ElementName(element) + ": this host draws static images (0) and icons (4) only");
        }
    });
}

void ElementTree::RefreshVariables(ElementHeader* root) {
    Walk(root, [&](ElementHeader& element, int, int) {
        if (element.kind != kElementIcon) return;
        VariableRecord& variable = reinterpret_cast<IconElement&>(element).variable;
        const SimValue value = simulator_.Get(variable.id);
        std::memcpy(variable.value, value.words.data(), sizeof variable.value);
    });
}

void ElementTree::Update(ElementHeader* root) {
    // Done as a walk of its own, so every icon's variable is current before the first callback
    // runs.
    RefreshVariables(root);
    Walk(root, [&](ElementHeader& element, int, int) {
        if (element.kind != kElementIcon) return;
        auto& icon = reinterpret_cast<IconElement&>(element);
        ElementState& iconState = State(element);
        // The callback's value is the image's index, rounded down; out of range is clamped.
        if (icon.callback) module_.CheckRoutine(reinterpret_cast<const void*>(icon.callback), "an icon's callback");
        // With three images, 1.7 shows image 1, 5.0 shows image 2 and -1.0 shows image 0. NaN is
        // handled apart because it cannot be converted to an index. An icon without a callback
        // shows its first image.
        const double value = icon.callback ? icon.callback(&icon.variable) : 0.0;
        const double last = static_cast<double>(iconState.images.size() - 1);
        iconState.shown = std::isnan(value) ? 0 : static_cast<std::size_t>(std::clamp(std::floor(value), 0.0, last));
    });
}

// The first walk measures and the second paints, because the frame's size must be known before
// anything is drawn. A picture 20 wide at x 30 asks for a width of 50; the frame starts at (0, 0),
// so a negative offset does not enlarge it.
void ElementTree::Generate(ElementHeader* root, Rgb panelColour) {
    int width = 0, height = 0;
    Walk(root, [&](ElementHeader& element, int x, int y) {
        const Image& image = State(element).images[State(element).shown];
        width = std::max(width, x + image.width);
        height = std::max(height, y + image.height);
    });
    frame_ = Image(width, height, panelColour);
    Walk(root, [&](ElementHeader& element, int x, int y) {
        const ElementState& elementState = State(element);
        DrawImage(frame_, elementState.images[elementState.shown], x, y,
                  (element.image_flags & kImageTransparent) != 0);
    });
}

void ElementTree::Kill(ElementHeader* root) {
    Walk(root, [&](ElementHeader& element, int, int) {
        // Cleared before the state is erased, or the gauge's memory would keep a pointer to a
        // freed record.
        if (element.kind == kElementStaticImage) reinterpret_cast<StaticImageElement&>(element).host_image[0] = 0;
        states_.erase(&element);
    });
}

std::size_t ElementTree::ShownImage(const ElementHeader* element) const {
    // An element without state reports image 0 here, where State would throw.
    const auto found = states_.find(element);
    return found == states_.end() ? 0 : found->second->shown;
}

}  // namespace gaugehost
