#pragma once
// GameTypes: registers every game folder's components and assets with the engine, once, for the
// binary, the tools and the tests that build whole game scenes.

void RegisterGameTypes();
