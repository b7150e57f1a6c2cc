#pragma once

// Helpers of the question editor's widget tests: finding controls by their ids, typing into the
// rich-text controls and answering the modal dialogs a click opens.
#include "richtext/RichTextEx.h"
#include "tests/support/widgets/ModalDialogs.h"

namespace question_editor_testing {

using testing_support::AnswerNextModal;
using testing_support::Control;
using testing_support::TypeInto;

} // namespace question_editor_testing
