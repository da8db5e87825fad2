#pragma once
// The game's screens: the menu, the run's overlays, the end of a run and the smaller panels.

// Registers every screen class with its asset fields and button handlers (idempotent).
void RegisterScreenTypes();

// One registration per group of screens, each beside its own classes.
void RegisterStartScreenTypes();
void RegisterRunScreenTypes();
void RegisterInfoScreenTypes();
