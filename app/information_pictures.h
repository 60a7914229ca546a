#pragma once

// The pictures of the information pages, drawn by the program: the decay formula, the geochron
// of the solar system and the table of decay constants. Also the program's icon.

#include <QImage>

namespace halvora {

QImage DrawFormulaPicture();
QImage DrawGeochronPicture();
QImage DrawConstantsPicture();
QImage DrawProgramIcon(int width, int height);

}  // namespace halvora
