// The scenes of the picture set, one maker per picture. Each returns a
// function of the scene coordinates (1024 by 768, y down).
#pragma once

#include "../icon_file.h"
#include "../image.h"

namespace picturegen {

Scene MakeSunset();        // a
Scene MakeNightSky();      // b
Scene MakeSea();           // c
Scene MakeMountains();     // d
Scene MakeDesert();        // e
Scene MakeForest();        // f
Scene MakeCity();          // g
Scene MakeAurora();        // h
Scene MakeRings();         // i
Scene MakeMosaic();        // j
Scene MakeMeadow();        // k
Scene MakeMarble();        // l
Scene MakeStainedGlass();  // m
Scene MakeSpiral();        // n
Scene MakeRainbow();       // o
Scene MakeReef();          // p
Scene MakeAutumn();        // q
Scene MakeLighthouse();    // r
Scene MakePlanet();        // s
// The preview: a small monitor showing the show on its black screen.
Scene MakePreview();  // cpl

// The program's icon at one of its sizes.
IconImage DrawIcon(int size);

}  // namespace picturegen
