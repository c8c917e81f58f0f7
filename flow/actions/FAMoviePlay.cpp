#include "flow/actions/FAMoviePlay.h"

#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/video/MoviePlayer.h"

namespace game {

void FAMoviePlay::DescribeFields(engine::FieldList<FAMoviePlay>& out_fields) {
    out_fields.Add("m_moviePath", &FAMoviePlay::m_moviePath);
}

FlowActionResult FAMoviePlay::Execute(FlowState&) {
    // The player logs a movie it cannot open and answers false.
    return engine::MoviePlayer::Get(GetWorld()).Play(m_moviePath, {}) ? FlowActionResult::EXECUTED
                                                                        : FlowActionResult::NOT_EXECUTED;
}

} // namespace game
