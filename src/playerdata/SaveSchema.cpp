#include "playerdata/SaveSchema.hpp"

// The writer; the reader has its own file so the two compile side by side.
template std::vector<uint8_t> engine::nrbf::Serialize<Tovik::PlayerData>(const Tovik::PlayerData&);
template void engine::nrbf::SerializeInto<Tovik::PlayerData>(engine::nrbf::StreamWriter&, const Tovik::PlayerData&);
