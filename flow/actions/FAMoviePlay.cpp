#include "flow/actions/FAMoviePlay.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"

namespace game {

void FAMoviePlay::DescribeFields(engine::FieldList<FAMoviePlay>& out_fields) {
    out_fields.Add("m_moviePath", &FAMoviePlay::m_moviePath);
}

FlowActionResult FAMoviePlay::Execute(FlowState&) {
    MoviePlayer* player = GetWorld().GetContext().Find<MoviePlayer>();
    if (player == nullptr || !player->m_play) {
        engine::Log::Warning("FAMoviePlay::Execute", "no movie player is set; '{}' not played", m_moviePath);
        return FlowActionResult::NOT_EXECUTED;
    }
    return player->m_play(m_moviePath) ? FlowActionResult::EXECUTED : FlowActionResult::NOT_EXECUTED;
}

} // namespace game
