// The whole interface of the document UI layer.
#pragma once

#include "Core/Box.h"
#include "Core/Context.h"
#include "Core/Core.h"
#include "Core/Element.h"
#include "Core/ElementDocument.h"
#include "Core/Event.h"
#include "Core/FileInterface.h"
#include "Core/Input.h"
#include "Core/Log.h"
#include "Core/RenderInterface.h"
#include "Core/StyleTypes.h"
#include "Core/SystemInterface.h"
#include "Core/Types.h"
#include "Core/Variant.h"
