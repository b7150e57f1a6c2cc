#pragma once

#include "dialogs/QuestionPage.h"

// The builders of the question editor's Score, Keyword, Item Analysis and Response Frequencies
// pages. editable: false when the sheet shows a question of a test (the Score page then shows
// "Test question can be edited in item bank only." and no Protected button).
QuestionPageFactories MakeQuestionInfoPageFactories(bool editable);
