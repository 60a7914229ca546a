#include "app/decay_modes.h"

namespace halvora {

void ApplyModeConstants(TSimulationState& s, const TModeConstants& m) {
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
}

}  // namespace halvora
