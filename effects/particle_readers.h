#pragma once
// Hands the resource manager the readers of the three particle description kinds (sprite descriptions,
// particle infos, beam infos); the readers of other kinds already installed stay. The program's entry
// calls it once after creating the manager.
class CResourceManager;

// On the process-wide manager; false when there is none.
bool InstallParticleReaders();
void InstallParticleReaders(CResourceManager& manager);
