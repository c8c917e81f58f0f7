/*
 * Carries the non-template half of the JSON reading and writing that the header's templates call.
 * Packaged assets and buffers pass through ParseText, which deciphers and then hands on to
 * ParsePlainText; saved files enter at ParsePlainText with the text FileStore gives them. Failures
 * come back as an empty optional or false, so a reader stops before the record codec runs.
 */
#include "framework/data/JsonUtils.h"

#include "engine/core/Log.h"
#include "framework/data/AssetBundleService.h"

namespace game {

std::optional<engine::Json> JsonUtils::ParseText(std::string_view in_text, std::string_view in_source) {
    if (in_text.empty()) return std::nullopt;
    const std::optional<std::string> plain =
        FileStore::Decipher({reinterpret_cast<const uint8_t*>(in_text.data()), in_text.size()});
    if (!plain) {
        engine::Log::Warning("JsonUtils::ParseText", "'{}' is marked as enciphered but cannot be deciphered; no data", in_source);
        return std::nullopt;
    }
    return ParsePlainText(*plain, in_source);
}

std::optional<engine::Json> JsonUtils::ParsePlainText(std::string_view in_text, std::string_view in_source) {
    if (in_text.empty()) return std::nullopt;
    // The false turns parse exceptions off; a syntax error then yields a discarded value, which
    // has to be checked before use.
    engine::Json json = engine::Json::parse(in_text, nullptr, false);
    if (json.is_discarded()) {
        engine::Log::Warning("JsonUtils::ParseText", "'{}' is not valid JSON; no data", in_source);
        return std::nullopt;
    }
    return json;
}

std::optional<std::string> JsonUtils::LoadAssetText(std::string_view in_path) {
    std::shared_ptr<engine::TextAsset> asset = AssetBundleService::LoadResource<engine::TextAsset>(in_path, ".json");
    if (asset == nullptr) return std::nullopt;
    std::string text = std::move(asset->m_text);
    AssetBundleService::ReleaseResource<engine::TextAsset>(in_path);
    return text;
}

void JsonUtils::AddTypeHint(engine::Json& io_json, std::string_view in_typeName) {
    if (!io_json.is_object()) return;
    // Rebuilt from an empty object so that the hint becomes the first member: {"a":1} with type T
    // becomes {"__type":"T","a":1}. A hint already present is dropped in favour of the new one.
    engine::Json hinted = engine::Json::object();
    hinted[std::string(s_typeFieldName)] = std::string(in_typeName);
    for (auto member = io_json.begin(); member != io_json.end(); ++member) {
        if (member.key() != s_typeFieldName) hinted[member.key()] = std::move(member.value());
    }
    io_json = std::move(hinted);
}

bool JsonUtils::HasTypeHint(const engine::Json& in_json, std::string_view in_typeName, std::string_view in_source) {
    // Arrays and plain values cannot carry a hint, so they pass here and the codec decides whether
    // they fit.
    if (!in_json.is_object()) return true;
    const auto hint = in_json.find(std::string(s_typeFieldName));
    if (hint == in_json.end()) return true;
    if (hint->is_string() && hint->get_ref<const std::string&>() == in_typeName) return true;
    engine::Log::Warning("JsonUtils::Parse", "'{}' holds a {} where a {} was expected; no data", in_source, hint->dump(),
                         in_typeName);
    return false;
}

void JsonUtils::ReportReadFailure(std::string_view in_source, std::string_view in_error) {
    engine::Log::Warning("JsonUtils::Parse", "cannot read '{}' ({}); no data", in_source, in_error);
}

std::string JsonUtils::Dump(const engine::Json& in_json, bool in_prettyPrint) {
    // An indent of -1 means a single line. Non-ASCII text is written as it is, and invalid UTF-8
    // becomes a replacement character where the default handler would throw.
    return in_json.dump(in_prettyPrint ? 2 : -1, ' ', false, engine::Json::error_handler_t::replace);
}

} // namespace game
