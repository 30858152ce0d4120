// The game's side of the save transfer wizard: its file table and file-load
// service for the slot pictures, its deepest running phase and whether its
// memory card is in use.
#pragma once

namespace PortSaveUi {

// Hands them to the wizard and its slot pictures.
void Install();

}  // namespace PortSaveUi
