#include "app/decay_modes.h"

namespace halvora {

TColor ContrastedColor(TColor color) {
  struct TPair {
    TColor From, To;
  };
  static constexpr TPair kPalette[] = {
      {colors::Red, RGB(213, 94, 0)},         // vermillion
      {colors::Blue, RGB(0, 114, 178)},       // blue
      {colors::Fuchsia, RGB(204, 121, 167)},  // reddish purple
      {colors::Aqua, RGB(86, 180, 233)},      // sky blue
      {colors::Lime, RGB(0, 158, 115)},       // bluish green
      {colors::Yellow, RGB(230, 159, 0)},     // orange
      {colors::Orange, RGB(213, 94, 0)},      // vermillion (never with red)
      {colors::Green, colors::Black},
  };
  for (const TPair& pair : kPalette)
    if (pair.From == color) return pair.To;
  return color;
}

void ApplyModeConstants(TSimulationState& s, const TModeConstants& m, bool contrasted) {
  auto name = [](const TSpecies& species) {
    return species.Name ? QString::fromUtf8(species.Name) : QString();
  };
  s.SimulationMode = m.Mode;
  s.ParentName = name(m.Parent);
  s.ParentColor = m.Parent.Color;
  s.DaughterName = name(m.Daughter);
  s.DaughterColor = m.Daughter.Color;
  s.Parent2Name = name(m.Parent2);
  s.Parent2Color = m.Parent2.Color;
  s.Daughter2Name = name(m.Daughter2);
  s.Daughter2Color = m.Daughter2.Color;
  s.ReferenceName = name(m.Reference);
  s.ReferenceColor = m.Reference.Color;
  s.Lambda1 = m.Lambda1;
  s.Lambda2 = m.Lambda2;
  if (m.TimeMax != 0) s.TimeMax = m.TimeMax;
  s.TimeUnit = QString::fromUtf8(m.TimeUnit);
  s.InitialParent[0] = m.InitialParent;
  s.InitialParent2[0] = m.InitialParent2;
  s.TwoDaughters = m.TwoDaughters;
  if (m.TwoDaughters) {
    s.ArgonLevel = 0;
    s.CalciumLevel = m.InitialParent;
  }
  s.ValueText = QString::fromUtf8(m.ValueText);
  if (contrasted) {
    for (TColor* colour :
         {&s.ParentColor, &s.DaughterColor, &s.Parent2Color, &s.Daughter2Color, &s.ReferenceColor})
      *colour = ContrastedColor(*colour);
  }
}

}  // namespace halvora
