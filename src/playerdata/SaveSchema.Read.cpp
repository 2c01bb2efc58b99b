/*
 * Compiles the save reader, Deserialize for PlayerData, by one explicit instantiation.
 */
#include "playerdata/SaveSchema.hpp"

template engine::nrbf::ReadResult<Tovik::PlayerData> engine::nrbf::Deserialize<Tovik::PlayerData>(
    std::span<const uint8_t>, const engine::nrbf::Limits&);
