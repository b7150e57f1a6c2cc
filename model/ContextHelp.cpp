/*
 * Maps a dialog id and a control id to a help topic id through constant tables. kTables pairs each
 * dialog id with a pair array that ends in a {0, 0} entry. ContextHelpTable finds that array by a
 * linear scan, GetContextHelpId walks it for the control, and GetDialogHelpId picks the dialog's
 * own topic from control 1 or else from the array's first entry. ContextHelpDialogs lists the
 * dialog ids in table order. Several dialog ids share one pair array, and nothing here is
 * modified, so the functions keep no state and need no call order.
 */
#include "model/ContextHelp.h"

namespace {

// Help ids of the topics. Most dialogs have one topic for all their controls; the Generate Test
// Versions dialog has three, and the question editor sheet names the topic of each of its pages.
namespace topic {
// The topic of dialog 418's one pair, so both GetContextHelpId(418, 1) and GetDialogHelpId(418)
// return 2.
constexpr int kResponseFrequencyEdit = 2;
// Shared by dialogs 414 and 451 through kDifficultyLevelsPairs; kDiscriminationLevels plays the
// same part for 415 and 452.
constexpr int kDifficultyLevels = 50;
constexpr int kDiscriminationLevels = 51;
// These three topics are reached only through dialog 7000's table, whose controls 7001 to 7003 map
// to 506, 515 and 5018. That table has no control 1, so GetDialogHelpId(7000) falls back to its
// first entry and gives 506.
constexpr int kItemBankTree = 506;
constexpr int kTestList = 515;
constexpr int kQuickPreview = 5018;
// The three Generate topics split dialog 112 by control: 1704 and 1706 give 7002, control 14 gives
// 7007, and the rest, control 1 included, give 7001, which GetDialogHelpId(112) also returns. The
// numbers 7001 and 7002 also appear as control ids in kWorkWindowPairs, but control ids and help
// ids are matched in separate columns, so they never meet.
constexpr int kGenerateVersions = 7001;
constexpr int kGenerateScramble = 7002;
constexpr int kGenerateUndo = 7007;
constexpr int kLogin = 8002;
// From here the topics run from 8101 to 8139 with no gaps. Every topic constant is distinct, so a
// returned help id names exactly one of them.
constexpr int kItemBankInformation = 8101;
constexpr int kObjectiveInformation = 8102;
constexpr int kUserList = 8103;
constexpr int kEditUser = 8104;
constexpr int kChangePassword = 8105;
constexpr int kViewByKeywords = 8106;
constexpr int kViewByAttributes = 8107;
constexpr int kViewByCompoundCriteria = 8108;
constexpr int kMoreChoices = 8109;
constexpr int kMoreResponseFrequencies = 8110;
constexpr int kMatchingItem = 8111;
constexpr int kSpellCheckerSetup = 8112;
constexpr int kAttributeList = 8113;
constexpr int kAttributeLabels = 8114;
constexpr int kEditAttribute = 8115;
constexpr int kTestInformation = 8116;
constexpr int kEditInstruction = 8117;
constexpr int kKeywordList = 8118;
constexpr int kKeywordLabels = 8119;
constexpr int kEditKeyword = 8120;
constexpr int kSpellChecker = 8121;
constexpr int kSpellCheckItemBank = 8122;
constexpr int kQuestionType = 8123;
constexpr int kZoomIn = 8124;
constexpr int kBackupItemBank = 8125;
constexpr int kItemBankPassword = 8126;
constexpr int kRestoreItemBank = 8127;
// The topic of dialog 409's controls 1 to 5 and of several of its other controls; its page entries
// carry the page topics instead.
constexpr int kQuestionEditor = 8128;
// The question keyword, item analysis, answer and score topics are each reached two ways: as a
// page entry of dialog 409, and as the dialog id of that page in kTables. Both routes give the
// same topic; for example, GetContextHelpId(409, 403) and GetDialogHelpId(403) both give 8130.
constexpr int kQuestionKeywords = 8129;
constexpr int kItemAnalysis = 8130;
constexpr int kMatchingAnswer = 8131;
constexpr int kMultipleChoiceAnswer = 8132;
constexpr int kResponseFrequencies = 8133;
constexpr int kTrueFalseAnswer = 8134;
constexpr int kScore = 8135;
constexpr int kFillInAnswer = 8136;
constexpr int kEssayAnswer = 8137;
constexpr int kEditChoice = 8138;
// Reached only through dialog 1539.
constexpr int kAdministratorPreferences = 8139;
} // namespace topic

using namespace topic;

// Login.
constexpr ContextHelpPair kLoginPairs[] = {{893, kLogin}, {814, kLogin}, {1008, kLogin},
                                           {1, kLogin},   {2, kLogin},   {0, 0}};

// Item Bank Information: name, description, path, owner, public and lock, the five secondary
// users, the eight attribute lists, OK.
constexpr ContextHelpPair kItemBankInformationPairs[] = {
    {1709, kItemBankInformation}, {1708, kItemBankInformation}, {1707, kItemBankInformation},
    {836, kItemBankInformation},  {801, kItemBankInformation},  {802, kItemBankInformation},
    {844, kItemBankInformation},  {1260, kItemBankInformation}, {1261, kItemBankInformation},
    {1262, kItemBankInformation}, {1263, kItemBankInformation}, {309, kItemBankInformation},
    {310, kItemBankInformation},  {311, kItemBankInformation},  {312, kItemBankInformation},
    {313, kItemBankInformation},  {314, kItemBankInformation},  {315, kItemBankInformation},
    {316, kItemBankInformation},  {1, kItemBankInformation},    {0, 0}};

// Item Bank Information without the attribute area.
constexpr ContextHelpPair kItemBankInformationBriefPairs[] = {{1709, kItemBankInformation},
                                                              {1708, kItemBankInformation},
                                                              {1707, kItemBankInformation},
                                                              {836, kItemBankInformation},
                                                              {801, kItemBankInformation},
                                                              {802, kItemBankInformation},
                                                              {844, kItemBankInformation},
                                                              {1260, kItemBankInformation},
                                                              {1261, kItemBankInformation},
                                                              {1262, kItemBankInformation},
                                                              {1263, kItemBankInformation},
                                                              {1, kItemBankInformation},
                                                              {0, 0}};

// Dialog 105 only. Control 1 is listed, so GetDialogHelpId(105) gives 8102, the topic every listed
// control gets.
constexpr ContextHelpPair kObjectiveInformationPairs[] = {
    {837, kObjectiveInformation}, {838, kObjectiveInformation}, {233, kObjectiveInformation},
    {1, kObjectiveInformation},   {2, kObjectiveInformation},   {0, 0}};

// Dialog 107. Every listed control gives 8103, and an unlisted one, such as 11, gives 0.
constexpr ContextHelpPair kUserListPairs[] = {
    {846, kUserList},  {10, kUserList}, {15, kUserList}, {18, kUserList},
    {1112, kUserList}, {1, kUserList},  {0, 0}};

// Dialog 412. Dialog 413 uses kChangePasswordPairs, which repeats these controls except 893 under
// topic 8105. The same control id therefore gives 8104 or 8105 depending on the dialog id passed,
// and GetContextHelpId(413, 893) gives 0.
constexpr ContextHelpPair kEditUserPairs[] = {{893, kEditUser}, {894, kEditUser}, {900, kEditUser},
                                              {901, kEditUser}, {1, kEditUser},   {0, 0}};

// The Edit User dialog in its Change Password form.
constexpr ContextHelpPair kChangePasswordPairs[] = {
    {894, kChangePassword}, {900, kChangePassword}, {901, kChangePassword}, {1, kChangePassword}, {0, 0}};

// View by Keywords: the eight check boxes and lists, And/Or, OK and Cancel.
constexpr ContextHelpPair kViewByKeywordsPairs[] = {
    {3610, kViewByKeywords}, {3611, kViewByKeywords}, {3612, kViewByKeywords},
    {3613, kViewByKeywords}, {3614, kViewByKeywords}, {3615, kViewByKeywords},
    {3616, kViewByKeywords}, {3617, kViewByKeywords}, {301, kViewByKeywords},
    {302, kViewByKeywords},  {303, kViewByKeywords},  {304, kViewByKeywords},
    {305, kViewByKeywords},  {306, kViewByKeywords},  {307, kViewByKeywords},
    {308, kViewByKeywords},  {1750, kViewByKeywords}, {1751, kViewByKeywords},
    {1, kViewByKeywords},    {2, kViewByKeywords},    {0, 0}};

// Dialog 148. Controls 309 to 316 also appear in kItemBankInformationPairs, but the dialog id
// decides the array: GetContextHelpId(148, 309) gives 8107 while GetContextHelpId(104, 309) gives
// 8101.
constexpr ContextHelpPair kViewByAttributesPairs[] = {
    {919, kViewByAttributes}, {932, kViewByAttributes},  {935, kViewByAttributes},
    {939, kViewByAttributes}, {943, kViewByAttributes},  {948, kViewByAttributes},
    {952, kViewByAttributes}, {957, kViewByAttributes},  {309, kViewByAttributes},
    {310, kViewByAttributes}, {311, kViewByAttributes},  {312, kViewByAttributes},
    {313, kViewByAttributes}, {314, kViewByAttributes},  {315, kViewByAttributes},
    {316, kViewByAttributes}, {1750, kViewByAttributes}, {1751, kViewByAttributes},
    {1, kViewByAttributes},   {2, kViewByAttributes},    {0, 0}};

// View by Compound Criteria: the keyword rows, And/Or, question type, the two levels and the date.
constexpr ContextHelpPair kViewByCompoundCriteriaPairs[] = {{3610, kViewByCompoundCriteria},
                                                            {3611, kViewByCompoundCriteria},
                                                            {3612, kViewByCompoundCriteria},
                                                            {3613, kViewByCompoundCriteria},
                                                            {3614, kViewByCompoundCriteria},
                                                            {3615, kViewByCompoundCriteria},
                                                            {3616, kViewByCompoundCriteria},
                                                            {3617, kViewByCompoundCriteria},
                                                            {301, kViewByCompoundCriteria},
                                                            {302, kViewByCompoundCriteria},
                                                            {303, kViewByCompoundCriteria},
                                                            {304, kViewByCompoundCriteria},
                                                            {305, kViewByCompoundCriteria},
                                                            {306, kViewByCompoundCriteria},
                                                            {307, kViewByCompoundCriteria},
                                                            {308, kViewByCompoundCriteria},
                                                            {1750, kViewByCompoundCriteria},
                                                            {1751, kViewByCompoundCriteria},
                                                            {1041, kViewByCompoundCriteria},
                                                            {1039, kViewByCompoundCriteria},
                                                            {1040, kViewByCompoundCriteria},
                                                            {812, kViewByCompoundCriteria},
                                                            {1, kViewByCompoundCriteria},
                                                            {2, kViewByCompoundCriteria},
                                                            {0, 0}};

// Generate Test Versions: how many versions, what to scramble, and undoing the generation.
constexpr ContextHelpPair kGenerateTestVersionsPairs[] = {
    {806, kGenerateVersions},  {1703, kGenerateVersions},
    {855, kGenerateVersions},  {859, kGenerateVersions},
    {1704, kGenerateScramble}, {1706, kGenerateScramble},
    {14, kGenerateUndo},       {1, kGenerateVersions},
    {2, kGenerateVersions},    {0, 0}};

// Dialog 139. Controls 1715, 1321 and 1341 recur in other arrays, and each lookup stays inside the
// array of the dialog passed.
constexpr ContextHelpPair kMoreChoicesPairs[] = {
    {1715, kMoreChoices}, {1321, kMoreChoices}, {1341, kMoreChoices}, {700, kMoreChoices},
    {930, kMoreChoices},  {1, kMoreChoices},    {2, kMoreChoices},    {0, 0}};

// Dialog 142. Any control other than 1031, 1 or 2 reaches the {0, 0} end after three steps and
// gives 0.
constexpr ContextHelpPair kMoreResponseFrequenciesPairs[] = {
    {1031, kMoreResponseFrequencies}, {1, kMoreResponseFrequencies}, {2, kMoreResponseFrequencies}, {0, 0}};

// Dialog 143. GetDialogHelpId(143) gives 8111 through control 1.
constexpr ContextHelpPair kMatchingItemPairs[] = {
    {2076, kMatchingItem}, {2077, kMatchingItem}, {3603, kMatchingItem}, {601, kMatchingItem},
    {602, kMatchingItem},  {1, kMatchingItem},    {2, kMatchingItem},    {0, 0}};

// Dialog 145. The controls are not in ascending order, and nothing needs them to be, since
// GetContextHelpId checks every entry up to the terminator.
constexpr ContextHelpPair kSpellCheckerSetupPairs[] = {{912, kSpellCheckerSetup}, {918, kSpellCheckerSetup},
                                                       {933, kSpellCheckerSetup}, {944, kSpellCheckerSetup},
                                                       {936, kSpellCheckerSetup}, {1, kSpellCheckerSetup},
                                                       {2, kSpellCheckerSetup},   {0, 0}};

// Dialog 147. Its topic, 8113, differs from the 8115 of dialog 156 in kEditAttributePairs below.
constexpr ContextHelpPair kAttributeListPairs[] = {
    {3619, kAttributeList}, {896, kAttributeList}, {1341, kAttributeList}, {1715, kAttributeList},
    {1321, kAttributeList}, {1, kAttributeList},   {2, kAttributeList},    {0, 0}};

// Dialog 149. Eight controls plus 1 and 2, all giving 8114.
constexpr ContextHelpPair kAttributeLabelsPairs[] = {{1716, kAttributeLabels},
                                                     {1718, kAttributeLabels},
                                                     {1720, kAttributeLabels},
                                                     {1723, kAttributeLabels},
                                                     {1724, kAttributeLabels},
                                                     {1726, kAttributeLabels},
                                                     {1727, kAttributeLabels},
                                                     {1728, kAttributeLabels},
                                                     {1, kAttributeLabels},
                                                     {2, kAttributeLabels},
                                                     {0, 0}};

// Dialog 156. Only controls 903, 1 and 2 give 8115; every other control gives 0.
constexpr ContextHelpPair kEditAttributePairs[] = {
    {903, kEditAttribute}, {1, kEditAttribute}, {2, kEditAttribute}, {0, 0}};

// Test Information: name, description, the five secondary users, the test font, OK.
constexpr ContextHelpPair kTestInformationPairs[] = {
    {1719, kTestInformation}, {1721, kTestInformation}, {844, kTestInformation},  {1260, kTestInformation},
    {1261, kTestInformation}, {1262, kTestInformation}, {1263, kTestInformation}, {3622, kTestInformation},
    {851, kTestInformation},  {1074, kTestInformation}, {1, kTestInformation},    {0, 0}};

// Dialog 153. Controls 601 and 602 also appear in the matching item, zoom, edit choice and
// question editor arrays, each mapped to its own dialog's topic.
constexpr ContextHelpPair kEditInstructionPairs[] = {{3620, kEditInstruction}, {3602, kEditInstruction},
                                                     {836, kEditInstruction},  {845, kEditInstruction},
                                                     {1037, kEditInstruction}, {601, kEditInstruction},
                                                     {602, kEditInstruction},  {1, kEditInstruction},
                                                     {2, kEditInstruction},    {0, 0}};

// Shared by dialogs 154 and 453. It lists control 2 but not 1, so GetDialogHelpId falls back to
// the first entry, 5223, and still returns 8119.
constexpr ContextHelpPair kKeywordLabelsPairs[] = {{5223, kKeywordLabels},
                                                   {5224, kKeywordLabels},
                                                   {5225, kKeywordLabels},
                                                   {5226, kKeywordLabels},
                                                   {5227, kKeywordLabels},
                                                   {5228, kKeywordLabels},
                                                   {5229, kKeywordLabels},
                                                   {5230, kKeywordLabels},
                                                   {1008, kKeywordLabels},
                                                   {2, kKeywordLabels},
                                                   {0, 0}};

// Shared by dialogs 155 and 454, both giving 8118 through control 1.
constexpr ContextHelpPair kKeywordListPairs[] = {
    {5221, kKeywordList}, {5222, kKeywordList}, {1341, kKeywordList}, {1715, kKeywordList},
    {1321, kKeywordList}, {1, kKeywordList},    {2, kKeywordList},    {0, 0}};

// Dialog 157. Same shape as kEditAttributePairs, with control 908 and topic 8120.
constexpr ContextHelpPair kEditKeywordPairs[] = {
    {908, kEditKeyword}, {1, kEditKeyword}, {2, kEditKeyword}, {0, 0}};

// Dialog 160. Control 1 comes first here, so GetDialogHelpId(160) matches on the first step and
// gives 8121.
constexpr ContextHelpPair kSpellCheckerPairs[] = {{1, kSpellChecker},   {949, kSpellChecker},
                                                  {953, kSpellChecker}, {958, kSpellChecker},
                                                  {2, kSpellChecker},   {0, 0}};

// Dialog 416. Control 953 is shared with kSpellCheckerPairs, but here it gives 8122 instead of
// 8121.
constexpr ContextHelpPair kSpellCheckItemBankPairs[] = {
    {1, kSpellCheckItemBank},   {976, kSpellCheckItemBank}, {953, kSpellCheckItemBank},
    {969, kSpellCheckItemBank}, {2, kSpellCheckItemBank},   {0, 0}};

// Dialog 162. Controls 1601 to 1605, 1 and 2 all give 8123.
constexpr ContextHelpPair kQuestionTypePairs[] = {
    {1601, kQuestionType}, {1602, kQuestionType}, {1603, kQuestionType}, {1604, kQuestionType},
    {1605, kQuestionType}, {1, kQuestionType},    {2, kQuestionType},    {0, 0}};

// Dialog 166. Control 2 is listed but 1 is not, so GetDialogHelpId(166) uses the first entry,
// control 914, and gives 8124.
constexpr ContextHelpPair kZoomInPairs[] = {{914, kZoomIn},  {601, kZoomIn}, {602, kZoomIn},
                                            {1033, kZoomIn}, {2, kZoomIn},   {0, 0}};

// Dialog 167. GetDialogHelpId(167) gives 8125 through control 1.
constexpr ContextHelpPair kBackupItemBankPairs[] = {{854, kBackupItemBank},
                                                    {858, kBackupItemBank},
                                                    {815, kBackupItemBank},
                                                    {1246, kBackupItemBank},
                                                    {1, kBackupItemBank},
                                                    {2, kBackupItemBank},
                                                    {0, 0}};

// Dialog 172. Only controls 813, 1 and 2 give 8126.
constexpr ContextHelpPair kItemBankPasswordPairs[] = {
    {813, kItemBankPassword}, {1, kItemBankPassword}, {2, kItemBankPassword}, {0, 0}};

// Dialog 1563. Topic 8127 is kept apart from 8125 of dialog 167, although both arrays list
// controls 1 and 2.
constexpr ContextHelpPair kRestoreItemBankPairs[] = {
    {1224, kRestoreItemBank}, {1225, kRestoreItemBank}, {1, kRestoreItemBank}, {2, kRestoreItemBank}, {0, 0}};

// The question editor sheet: its question text asks under the question type (1 to 5), its tab
// control under the dialog id of the active page.
constexpr ContextHelpPair kQuestionEditorPairs[] = {{1, kQuestionEditor},
                                                    {2, kQuestionEditor},
                                                    {3, kQuestionEditor},
                                                    {4, kQuestionEditor},
                                                    {5, kQuestionEditor},
                                                    {407, kTrueFalseAnswer},
                                                    {405, kMultipleChoiceAnswer},
                                                    {404, kMatchingAnswer},
                                                    {458, kEssayAnswer},
                                                    {457, kFillInAnswer},
                                                    {408, kScore},
                                                    {401, kQuestionKeywords},
                                                    {403, kItemAnalysis},
                                                    {406, kResponseFrequencies},
                                                    {3209, kQuestionEditor},
                                                    {131, kQuestionEditor},
                                                    {12320, kQuestionEditor},
                                                    {601, kQuestionEditor},
                                                    {602, kQuestionEditor},
                                                    {0, 0}};

// Dialog 401, and also the topic dialog 409 gives for control 401. Controls 301 to 308 recur in
// the keyword view arrays under those dialogs' topics.
constexpr ContextHelpPair kQuestionKeywordsPairs[] = {
    {301, kQuestionKeywords},  {302, kQuestionKeywords}, {303, kQuestionKeywords}, {304, kQuestionKeywords},
    {305, kQuestionKeywords},  {306, kQuestionKeywords}, {307, kQuestionKeywords}, {308, kQuestionKeywords},
    {3211, kQuestionKeywords}, {1, kQuestionKeywords},   {2, kQuestionKeywords},   {0, 0}};

// Dialog 403. It lists neither 1 nor 2, so GetDialogHelpId(403) returns the first entry's topic,
// 8130, taken from control 3502.
constexpr ContextHelpPair kItemAnalysisPairs[] = {{3502, kItemAnalysis},
                                                  {3503, kItemAnalysis},
                                                  {3504, kItemAnalysis},
                                                  {3505, kItemAnalysis},
                                                  {3506, kItemAnalysis},
                                                  {3507, kItemAnalysis},
                                                  {3508, kItemAnalysis},
                                                  {3509, kItemAnalysis},
                                                  {3510, kItemAnalysis},
                                                  {3511, kItemAnalysis},
                                                  {808, kItemAnalysis},
                                                  {954, kItemAnalysis},
                                                  {0, 0}};

// Dialog 404. Controls 3210 and 1038 recur in every answer-page array, each mapping to that page's
// topic.
constexpr ContextHelpPair kMatchingAnswerPairs[] = {{3210, kMatchingAnswer}, {1336, kMatchingAnswer},
                                                    {1321, kMatchingAnswer}, {1341, kMatchingAnswer},
                                                    {1401, kMatchingAnswer}, {3604, kMatchingAnswer},
                                                    {1038, kMatchingAnswer}, {1, kMatchingAnswer},
                                                    {2, kMatchingAnswer},    {0, 0}};

// Dialog 405. Eighteen controls come before the terminator, and each gives 8132.
constexpr ContextHelpPair kMultipleChoiceAnswerPairs[] = {{3210, kMultipleChoiceAnswer},
                                                          {1501, kMultipleChoiceAnswer},
                                                          {1502, kMultipleChoiceAnswer},
                                                          {1505, kMultipleChoiceAnswer},
                                                          {1506, kMultipleChoiceAnswer},
                                                          {1507, kMultipleChoiceAnswer},
                                                          {831, kMultipleChoiceAnswer},
                                                          {832, kMultipleChoiceAnswer},
                                                          {833, kMultipleChoiceAnswer},
                                                          {834, kMultipleChoiceAnswer},
                                                          {835, kMultipleChoiceAnswer},
                                                          {1003, kMultipleChoiceAnswer},
                                                          {1005, kMultipleChoiceAnswer},
                                                          {1036, kMultipleChoiceAnswer},
                                                          {1038, kMultipleChoiceAnswer},
                                                          {3621, kMultipleChoiceAnswer},
                                                          {1, kMultipleChoiceAnswer},
                                                          {2, kMultipleChoiceAnswer},
                                                          {0, 0}};

// Dialog 406. Like kItemAnalysisPairs it has no control 1, so GetDialogHelpId(406) gives 8133 from
// its first entry, 3404. Controls 808 and 954 appear in both arrays.
constexpr ContextHelpPair kResponseFrequenciesPairs[] = {
    {3404, kResponseFrequencies}, {3405, kResponseFrequencies},
    {3406, kResponseFrequencies}, {3407, kResponseFrequencies},
    {3408, kResponseFrequencies}, {3409, kResponseFrequencies},
    {3410, kResponseFrequencies}, {3411, kResponseFrequencies},
    {3412, kResponseFrequencies}, {3413, kResponseFrequencies},
    {3401, kResponseFrequencies}, {808, kResponseFrequencies},
    {954, kResponseFrequencies},  {0, 0}};

// Dialog 407. GetDialogHelpId(407) gives 8134 through control 1, the same topic dialog 409 gives
// for control 407.
constexpr ContextHelpPair kTrueFalseAnswerPairs[] = {
    {1752, kTrueFalseAnswer}, {1753, kTrueFalseAnswer}, {1702, kTrueFalseAnswer},
    {1504, kTrueFalseAnswer}, {3210, kTrueFalseAnswer}, {1038, kTrueFalseAnswer},
    {1, kTrueFalseAnswer},    {2, kTrueFalseAnswer},    {0, 0}};

// Dialog 408. Control 954 gives 8135 here, while the same id gives 8130 under dialog 403 and 8133
// under dialog 406.
constexpr ContextHelpPair kScorePairs[] = {{1710, kScore}, {1713, kScore}, {3607, kScore}, {3606, kScore},
                                           {3605, kScore}, {1037, kScore}, {852, kScore},  {954, kScore},
                                           {1, kScore},    {2, kScore},    {0, 0}};

// Edit Levels of Difficulty (Discrimination) Setting: the three level names, the ten bounds, OK and
// Cancel; the same layout for an item bank's levels and for the defaults.
constexpr ContextHelpPair kDifficultyLevelsPairs[] = {
    {980, kDifficultyLevels},  {981, kDifficultyLevels}, {982, kDifficultyLevels}, {983, kDifficultyLevels},
    {984, kDifficultyLevels},  {985, kDifficultyLevels}, {986, kDifficultyLevels}, {987, kDifficultyLevels},
    {988, kDifficultyLevels},  {989, kDifficultyLevels}, {990, kDifficultyLevels}, {1717, kDifficultyLevels},
    {1719, kDifficultyLevels}, {1, kDifficultyLevels},   {2, kDifficultyLevels},   {0, 0}};

// Shared by dialogs 415 and 452. It differs from kDifficultyLevelsPairs only in its first and
// third controls (991 and 992 in place of 980 and 982) and in its topic, 51. So
// GetContextHelpId(415, 980) gives 0.
constexpr ContextHelpPair kDiscriminationLevelsPairs[] = {
    {991, kDiscriminationLevels},  {981, kDiscriminationLevels},
    {992, kDiscriminationLevels},  {983, kDiscriminationLevels},
    {984, kDiscriminationLevels},  {985, kDiscriminationLevels},
    {986, kDiscriminationLevels},  {987, kDiscriminationLevels},
    {988, kDiscriminationLevels},  {989, kDiscriminationLevels},
    {990, kDiscriminationLevels},  {1717, kDiscriminationLevels},
    {1719, kDiscriminationLevels}, {1, kDiscriminationLevels},
    {2, kDiscriminationLevels},    {0, 0}};

// Dialog 417. GetDialogHelpId(417) gives 8138 through control 1.
constexpr ContextHelpPair kEditChoicePairs[] = {{930, kEditChoice},
                                                {941, kEditChoice},
                                                {601, kEditChoice},
                                                {602, kEditChoice},
                                                {1, kEditChoice},
                                                {2, kEditChoice},
                                                {0, 0}};

// Dialog 418. GetContextHelpId(418, 1) returns 2, and any other control returns 0.
constexpr ContextHelpPair kResponseFrequencyEditPairs[] = {{1, kResponseFrequencyEdit}, {0, 0}};

// Dialog 457, and also the topic dialog 409 gives for control 457.
constexpr ContextHelpPair kFillInAnswerPairs[] = {
    {3210, kFillInAnswer}, {1038, kFillInAnswer}, {1, kFillInAnswer}, {2, kFillInAnswer}, {0, 0}};

// Dialog 458. Same four-control shape as the fill-in array, with topic 8137.
constexpr ContextHelpPair kEssayAnswerPairs[] = {
    {3210, kEssayAnswer}, {1038, kEssayAnswer}, {1, kEssayAnswer}, {2, kEssayAnswer}, {0, 0}};

// Dialog 1539. Controls 3622 and 851 also appear in kTestInformationPairs, where they give 8116.
constexpr ContextHelpPair kAdministratorPreferencesPairs[] = {{3622, kAdministratorPreferences},
                                                              {851, kAdministratorPreferences},
                                                              {803, kAdministratorPreferences},
                                                              {1045, kAdministratorPreferences},
                                                              {1, kAdministratorPreferences},
                                                              {2, kAdministratorPreferences},
                                                              {0, 0}};

// The work window: the item-bank tree, the test question list and the quick preview.
constexpr ContextHelpPair kWorkWindowPairs[] = {
    {7001, kItemBankTree}, {7002, kTestList}, {7003, kQuickPreview}, {0, 0}};

// One row of kTables, linking a dialog id to the start of its terminated pair array.
struct DialogTable {
    // Compared by ContextHelpTable. The ids in kTables are distinct, so the scan's first match is
    // the only one.
    int dialogId;
    // Not owned. It points into one of the constant arrays above, and one array may be shared by
    // more than one row.
    const ContextHelpPair* pairs;
};

// Rows are in ascending dialog id order, which ContextHelpDialogs reproduces. ContextHelpTable
// relies only on each id appearing once, not on the order.
constexpr DialogTable kTables[] = {
    {102, kLoginPairs},
    {104, kItemBankInformationPairs},
    {105, kObjectiveInformationPairs},
    {107, kUserListPairs},
    {109, kViewByKeywordsPairs},
    {112, kGenerateTestVersionsPairs},
    {139, kMoreChoicesPairs},
    {142, kMoreResponseFrequenciesPairs},
    {143, kMatchingItemPairs},
    {145, kSpellCheckerSetupPairs},
    {147, kAttributeListPairs},
    {148, kViewByAttributesPairs},
    {149, kAttributeLabelsPairs},
    {150, kTestInformationPairs},
    {153, kEditInstructionPairs},
    {154, kKeywordLabelsPairs},
    {155, kKeywordListPairs},
    {156, kEditAttributePairs},
    {157, kEditKeywordPairs},
    {160, kSpellCheckerPairs},
    {162, kQuestionTypePairs},
    {166, kZoomInPairs},
    {167, kBackupItemBankPairs},
    {172, kItemBankPasswordPairs},
    {401, kQuestionKeywordsPairs},
    {403, kItemAnalysisPairs},
    {404, kMatchingAnswerPairs},
    {405, kMultipleChoiceAnswerPairs},
    {406, kResponseFrequenciesPairs},
    {407, kTrueFalseAnswerPairs},
    {408, kScorePairs},
    {409, kQuestionEditorPairs},
    {412, kEditUserPairs},
    {413, kChangePasswordPairs},
    {414, kDifficultyLevelsPairs},
    {415, kDiscriminationLevelsPairs},
    {416, kSpellCheckItemBankPairs},
    {417, kEditChoicePairs},
    {418, kResponseFrequencyEditPairs},
    {421, kItemBankInformationBriefPairs},
    {451, kDifficultyLevelsPairs},
    {452, kDiscriminationLevelsPairs},
    {453, kKeywordLabelsPairs},
    {454, kKeywordListPairs},
    {457, kFillInAnswerPairs},
    {458, kEssayAnswerPairs},
    {1537, kViewByCompoundCriteriaPairs},
    {1539, kAdministratorPreferencesPairs},
    {1563, kRestoreItemBankPairs},
    {7000, kWorkWindowPairs},
};

} // namespace

// Returns the dialog's pair array by a linear scan of kTables, or null when no row has that id.
// For example, 109 gives kViewByKeywordsPairs and 110 gives null.
const ContextHelpPair* ContextHelpTable(int dialogId) {
    for (const DialogTable& table : kTables)
        if (table.dialogId == dialogId)
            return table.pairs;
    return nullptr;
}

// Returns the help id paired with the control in the dialog's array, or 0 when the dialog has no
// array or the control is not listed. For example, (112, 1704) gives 7002 and (112, 806) gives
// 7001.
int GetContextHelpId(int dialogId, int controlId) {
    // The scan below stops at the first entry with control id 0, so control 0 can never be found;
    // this returns 0 without searching.
    if (controlId == 0)
        return 0;
    // Null for an unknown dialog; the loop test then fails at once and 0 is returned.
    const ContextHelpPair* pair = ContextHelpTable(dialogId);
    // Stops at the {0, 0} terminator. If a control were listed twice, the earlier entry would win.
    for (; pair && pair->controlId != 0; ++pair)
        if (pair->controlId == controlId)
            return pair->helpId;
    // Reached for an unlisted control or an unknown dialog.
    return 0;
}

// Gives the dialog's own topic: the help id of control 1 when it is listed with a non-zero id,
// else the first entry's help id, and 0 for a dialog with no array. For example, 409 gives 8128
// through control 1, and 7000, which lists no control 1, gives 506 from its first entry.
int GetDialogHelpId(int dialogId) {
    const ContextHelpPair* table = ContextHelpTable(dialogId);
    // An unknown dialog has no topic.
    if (!table)
        return 0;
    // Looks the array up a second time through GetContextHelpId. A 0 result means control 1 is
    // absent, so the fallback below applies.
    if (const int ok = GetContextHelpId(dialogId, 1))
        return ok;
    // Every array in kTables starts with a real pair; an array that began with the terminator
    // would make this return 0.
    return table->helpId;
}

// Lists every dialog id that has a help table, one per kTables row in ascending order. Ids that
// share one array still appear separately, such as 414 and 451.
std::vector<int> ContextHelpDialogs() {
    std::vector<int> dialogs;
    for (const DialogTable& table : kTables)
        dialogs.push_back(table.dialogId);
    return dialogs;
}
