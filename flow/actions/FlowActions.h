#pragma once
// Every flow action, one header each (FA<Name>.h holds its static, command and component forms).

#include "flow/actions/FAAddInteractionController.h"
#include "flow/actions/FAChangeScene.h"
#include "flow/actions/FAChangeState.h"
#include "flow/actions/FAFlash.h"
#include "flow/actions/FAGenericMessage.h"
#include "flow/actions/FAMoviePlay.h"
#include "flow/actions/FAPopAllAndChangeState.h"
#include "flow/actions/FAPopAndChangeState.h"
#include "flow/actions/FAPopAndPushState.h"
#include "flow/actions/FAPopState.h"
#include "flow/actions/FAPushModal.h"
#include "flow/actions/FAWeblink.h"
#include "flow/actions/FlowActionSupport.h"
