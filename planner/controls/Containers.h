#pragma once
#include <string>

#include "Control.h"

// Controls that only hold or decorate others: their state is placement,
// caption and visibility.

class TPanel : public TControl {
public:
    using TControl::TControl;
    int BevelWidth = 1;
};

class TGroupBox : public TControl {
public:
    TGroupBox(std::string name, Bounds bounds, std::string caption)
        : TControl(std::move(name), bounds), Caption(std::move(caption)) {}
    const std::string Caption;
};

// A picture from the program's resources; with Transparent set, its black
// pixels let what lies beneath show through.
class TImage : public TControl {
public:
    TImage(std::string name, Bounds bounds, std::string picture)
        : TControl(std::move(name), bounds), Picture(std::move(picture)) {}
    const std::string Picture;
    bool Transparent = false;
    bool Center = false;
};

enum class BevelShape { LeftLine, TopLine, BottomLine };

class TBevel : public TControl {
public:
    TBevel(std::string name, Bounds bounds, BevelShape shape) : TControl(std::move(name), bounds), Shape(shape) {}
    const BevelShape Shape;
};
