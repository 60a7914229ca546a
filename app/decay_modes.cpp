/*
 * Turns a mode's constant description into its simulation at time 0. SimulationOf copies names,
 * colours, decay constants, time range, initial atoms per box and axis titles, and can swap
 * colours for contrasted shades through ContrastedColor. It then fills the vertical range and
 * labels through ApplyModeScale. The value line is filled last because, when the mode has no text
 * of its own, it comes from ComputeTimeStep on the finished simulation.
 */
#include "app/decay_modes.h"

namespace halvora {

TColor ContrastedColor(TColor color, TRole role) {
  struct TShades {
    TColor From, Dark, Light;
  };
  // Parents dark (CIE lightness at most 45), daughters light (at least 65), each shade keeping
  // its colour's hue: a parent and its daughter differ in lightness as well as in hue, for
  // readers of any colour vision. Neither shade is a pale yellow or aqua on the grey background.
  static constexpr TShades kShades[] = {
      {colors::Red, RGB(170, 60, 0), RGB(240, 140, 100)},
      {colors::Blue, RGB(0, 90, 160), RGB(86, 180, 233)},
      {colors::Fuchsia, RGB(150, 60, 120), RGB(225, 160, 200)},
      {colors::Aqua, RGB(0, 110, 140), RGB(120, 225, 225)},
      {colors::Lime, RGB(0, 110, 80), RGB(60, 200, 140)},
      {colors::Yellow, RGB(150, 110, 0), RGB(240, 228, 66)},
      {colors::Orange, RGB(170, 90, 0), RGB(245, 185, 60)},
      {colors::Maroon, colors::Maroon, RGB(230, 150, 150)},
  };
  // The reference role is tested before the lookup, so a reference species is black whatever its
  // colour.
  if (role == TRole::Reference) return colors::Black;
  // The first matching row wins. Colours without a row, such as Green, are returned unchanged.
  // Maroon's dark shade is Maroon itself.
  for (const TShades& shades : kShades)
    if (shades.From == color) return role == TRole::Parent ? shades.Dark : shades.Light;
  return color;
}

void ApplyModeScale(TSimulation& s, const TModeScale& scale) {
  // In the decay-law case only the range is set, so the labels copied below are whatever a default
  // TAxisScale holds.
  TAxisScale axes;
  switch (scale.Kind) {
    case TModeScaleKind::DecayLaw:
      axes.PlotYMin = 0;
      axes.PlotYMax = 100;
      break;
    case TModeScaleKind::Even:
      axes = EvenScale(scale.Low, scale.High, scale.XStep, scale.XTicks);
      break;
    case TModeScaleKind::PotassiumArgon:
      // Reads s.TimeMax, so the time range must already be set on the simulation; SimulationOf
      // sets it before calling.
      axes = PotassiumArgonScale(s.TimeMax);
      break;
  }
  // Only the range and the labels are copied; the scale's division counts are not used here.
  s.PlotYMin = axes.PlotYMin;
  s.PlotYMax = axes.PlotYMax;
  s.YLabels = axes.YLabels;
  s.XLabels = axes.XLabels;
}

TSimulation SimulationOf(const TModeConstants& m, bool contrasted, int timeMax) {
  auto name = [](const TSpecies& species) {
    // The unused species slots are value-initialised, so their null names become empty strings.
    return species.Name ? QString::fromUtf8(species.Name) : QString();
  };
  TSimulation s;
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
  if (contrasted) {
    // Unused second slots pass through as well; a colour with no shade is kept as it was.
    for (TColor* colour : {&s.ParentColor, &s.Parent2Color})
      *colour = ContrastedColor(*colour, TRole::Parent);
    for (TColor* colour : {&s.DaughterColor, &s.Daughter2Color})
      *colour = ContrastedColor(*colour, TRole::Daughter);
    s.ReferenceColor = ContrastedColor(s.ReferenceColor, TRole::Reference);
  }
  s.Lambda1 = m.Lambda1;
  s.Lambda2 = m.Lambda2;
  s.TwoDaughters = m.TwoDaughters;
  // PotassiumArgon has TimeMax 0, so it takes `timeMax`. Carbon14 keeps its 50000 years whatever
  // is passed.
  s.TimeMax = m.TimeMax != 0 ? m.TimeMax : timeMax;
  s.TimeUnit = QString::fromUtf8(m.TimeUnit);

  s.BoxCount = m.BoxesCounted;
  s.InitialParent = m.Parents;
  s.InitialParent2 = m.Parents2;
  s.InitialDaughter = m.Daughters;
  s.InitialDaughter2 = m.Daughters2;
  s.InitialReference = m.References;

  s.XTitle = QString::fromUtf8(m.XTitle);
  s.YTitle = QString::fromUtf8(m.YTitle);
  s.PlotXMin = 0;
  // With XMax 0 the horizontal axis is the time range, 0 to 50000 for Carbon14. RubidiumStrontium
  // plots a ratio from 0 to 3.
  s.PlotXMax = m.XMax != 0 ? m.XMax : s.TimeMax;
  ApplyModeScale(s, m.Scale);
  // ValueText is dereferenced, so it must never be null; its default is an empty string.
  s.ValueText = *m.ValueText ? QString::fromUtf8(m.ValueText) : ComputeTimeStep(s, 0).ValueText;
  return s;
}

}  // namespace halvora
