#pragma once
// Installs the engine's modules (input, physics, GUI, render, audio) into the loop, once per process.
// Call before the first tick; the app and the test fixtures do.
void InstallEngineModules();
