#include "town/house.h"

CHouse* g_house = nullptr;

CHouse::CHouse() = default;
CHouse::~CHouse() = default;
void CHouse::Load(CMessage*) {}
void CHouse::Update(double) {}
void CHouse::StartBuilding(int) {}
bool CHouse::IsBuilding() const { return false; }
int CHouse::ElementForLevel(int) const { return 0; }
int CHouse::LevelsToNextElement() const { return 0; }
void CHouse::ApplyProgress() {}
void CHouse::OnMessage(int, CPicturesSet*) {}
