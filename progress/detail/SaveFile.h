#pragma once
// How the progress module reads its packaged banks and keeps its records in the save folder
// ("<name>.json", compact, without type hints, enciphered), and the life cycle every bank the
// player changes shares: load the save, merge the packaged bank under it, save. Reading goes
// through FileStore, which keeps a damaged file aside before anything replaces it. Used inside
// progress/.

#include "engine/core/Log.h"
#include "framework/data/JsonUtils.h"
#include "framework/data/RuntimeFileUtils.h"

#include <optional>
#include <string_view>

namespace game::detail {

// Hands the saved record to in_merge when it reads. Answers whether there was a saved file (one
// that is damaged or unreadable counts: nothing is written over it unasked).
template <class T, class Merge> bool LoadSaved(std::string_view in_name, Merge&& in_merge) {
    FileStore::FileState state;
    std::optional<T> saved = JsonUtils::ParseJsonFileFromLocation<T>(in_name, FileLocation::PERSISTENT, state);
    if (saved) in_merge(*saved);
    return state != FileStore::FileState::MISSING;
}

// False when the write failed or the file may not be written this run; in_where logs it as
// "could not write the <in_what>".
template <class T> bool SaveEnciphered(std::string_view in_name, const T& in_record, std::string_view in_where,
                                       std::string_view in_what) {
    RuntimeFileUtils::JsonSaveOptions options;
    options.m_encrypt = true;
    const bool saved = RuntimeFileUtils::SaveDataToJsonFile(in_name, FileLocation::PERSISTENT, in_record, options);
    if (!saved) engine::Log::Error(in_where, "could not write the {}; the previous file stays", in_what);
    return saved;
}

// A packaged bank; nothing (logged: the bank starts without it) when missing or unreadable.
template <class T> std::optional<T> LoadPackaged(std::string_view in_path) {
    std::optional<T> bank = JsonUtils::ParseJsonFileFromAsset<T>(in_path);
    if (!bank) engine::Log::Warning("SaveFile::LoadPackaged", "packaged bank '{}' is missing or unreadable; it adds nothing", in_path);
    return bank;
}

// The life cycle of a bank the player changes: its saved file first, then the packaged bank
// merged under it; a bank that had no saved file writes one at once, so that the next run starts
// from it.
template <class Bank>
void LoadBank(Bank& io_bank, bool (Bank::*in_loadSaved)(), bool (Bank::*in_loadPackaged)(), bool (Bank::*in_save)()) {
    const bool hadSave = (io_bank.*in_loadSaved)();
    (io_bank.*in_loadPackaged)();
    if (!hadSave) (io_bank.*in_save)();
}

} // namespace game::detail
