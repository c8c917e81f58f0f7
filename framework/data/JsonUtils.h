#pragma once
// JSON text to and from records, over the engine's record codec (engine/serial/Fields.h): one
// member per field under its name, enums by member name (an unknown name fails the read), maps
// with text keys as objects, keys in file order, exact 64-bit integers, a missing member keeps
// the constructor's value. Every reader accepts plain and enciphered text alike and answers
// nothing (with a log line) for a missing, empty or unreadable source. JsonUtils itself touches
// no file: saved files come through FileStore, packaged ones through AssetBundleService.
//
// A record may name itself for "__type" hints with `static constexpr std::string_view
// k_jsonTypeName`: the writer puts the hint first when asked, and a reader refuses a text whose
// hint names another type. Records behind a base pointer always carry their hint
// (engine/serial/Polymorphic.h). Static; main thread.

#include "engine/serial/Fields.h"
#include "engine/serial/Polymorphic.h"
#include "framework/data/FileLocation.h"
#include "framework/data/FileStore.h"

#include <concepts>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

template <class T> concept JsonTypeNamed = requires {
    { T::k_jsonTypeName } -> std::convertible_to<std::string_view>;
};

class JsonUtils {
public:
    static constexpr std::string_view s_typeFieldName = engine::k_typeHintKey;  // "__type"

    // A packaged JSON asset ("Metadata/Locks"); the asset is released once read.
    template <class T> static std::optional<T> ParseJsonFileFromAsset(std::string_view in_resourcesRelativePath) {
        const std::optional<std::string> text = LoadAssetText(in_resourcesRelativePath);
        if (!text) return std::nullopt;
        return Parse<T>(*text, in_resourcesRelativePath);
    }

    // The file in_relativePath + ".json" under the location, read by FileStore: a file that
    // exists but cannot be deciphered or read as a T is kept aside before the caller falls back.
    template <class T>
    static std::optional<T> ParseJsonFileFromLocation(std::string_view in_relativePath, FileLocation in_location) {
        FileStore::FileState state;
        return ParseJsonFileFromLocation<T>(in_relativePath, in_location, state);
    }
    // The same, also telling what the store found (for callers whose next step depends on it).
    template <class T>
    static std::optional<T> ParseJsonFileFromLocation(std::string_view in_relativePath, FileLocation in_location,
                                                      FileStore::FileState& out_state) {
        const std::string filePath = std::string(in_relativePath) + ".json";
        std::optional<T> value;
        out_state = FileStore::Load(filePath, in_location, [&](std::string_view in_text) {
            value = Read<T>(ParsePlainText(in_text, filePath), filePath);
            return value.has_value();
        });
        return value;
    }

    template <class T> static std::optional<T> ParseJsonFileFromBuffer(std::string_view in_stringBuffer) {
        return Parse<T>(in_stringBuffer, "text");
    }

    // Compact unless in_prettyPrint (two-space indentation); a "__type" hint only with in_saveDataType.
    template <class T>
    static std::string SerialiseDataToJson(const T& in_data, bool in_saveDataType = false, bool in_prettyPrint = false) {
        engine::Json json;
        engine::Codec<T>::Write(in_data, json);
        if constexpr (JsonTypeNamed<T>) {
            if (in_saveDataType) AddTypeHint(json, T::k_jsonTypeName);
        }
        return Dump(json, in_prettyPrint);
    }

    // The JSON of a text (deciphered when marked); nothing for empty text or a parse error (logged
    // with in_source).
    static std::optional<engine::Json> ParseText(std::string_view in_text, std::string_view in_source);

private:
    template <class T> static std::optional<T> Parse(std::string_view in_text, std::string_view in_source) {
        return Read<T>(ParseText(in_text, in_source), in_source);
    }
    template <class T> static std::optional<T> Read(const std::optional<engine::Json>& in_json, std::string_view in_source) {
        if (!in_json) return std::nullopt;
        if constexpr (JsonTypeNamed<T>) {
            if (!HasTypeHint(*in_json, T::k_jsonTypeName, in_source)) return std::nullopt;
        }
        engine::ReadContext context{std::string(in_source)};
        T value{};
        if (!engine::Codec<T>::Read(*in_json, value, context)) {
            ReportReadFailure(in_source, context.GetError());
            return std::nullopt;
        }
        return value;
    }

    // The JSON of text that is already plain; nothing for empty text or a parse error (logged).
    static std::optional<engine::Json> ParsePlainText(std::string_view in_text, std::string_view in_source);
    static std::optional<std::string> LoadAssetText(std::string_view in_path);
    static void AddTypeHint(engine::Json& io_json, std::string_view in_typeName);
    // False (logged) when the text carries a hint naming another type; no hint is accepted.
    static bool HasTypeHint(const engine::Json& in_json, std::string_view in_typeName, std::string_view in_source);
    static void ReportReadFailure(std::string_view in_source, std::string_view in_error);
    static std::string Dump(const engine::Json& in_json, bool in_prettyPrint);
};

} // namespace game
