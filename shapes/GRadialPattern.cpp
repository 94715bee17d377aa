// The forms that repeat one element round their origin: count, drawing and radius handle texts.
#include "shapes/GRadialPattern.h"

#include "model/LocalizedText.h"

GRadialPattern::GRadialPattern(const GeoAxes& frame, std::string_view name)
    : GPosForm(frame, name), num(FormStartCount()) {}

void GRadialPattern::Draw(GDevice& device) {
    GPosForm::Draw(device);
    if (PointsShown(device))
        ConstructionLines(device);
}

std::string_view GRadialPattern::HandleSuffix(int index) const {
    if (index == 1)
        return gTextSnapRadius1.Text();
    if (index == 2)
        return gTextSnapRadius2.Text();
    return GPosForm::HandleSuffix(index);
}
