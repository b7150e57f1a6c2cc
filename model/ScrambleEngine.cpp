#include "model/ScrambleEngine.h"

#include "model/AnswerLetterSet.h"
#include "model/QuestionParts.h"
#include "platform/Services.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

// Draws of a new arrangement that are rejected in a row before the engine gives up. Valid entries
// are accepted within a few draws; only damaged ones (every letter the same, no run of two
// questions) reach the limit, which would otherwise be a loop without end.
constexpr int kMaxDraws = 1000;

// The decimal digits of value from the last to the first: the text of value read backwards.
int ReversedDigits(int value, char (&digits)[12]) {
    int length = 0;
    unsigned rest = static_cast<unsigned>(value);
    do {
        digits[length++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    return length;
}

bool SameLetters(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void CScrambleState::RecordUsedNumber(std::int32_t value) {
    const auto free = std::find(used_.begin(), used_.end(), 0);
    if (free != used_.end())
        *free = value;
}

bool CScrambleState::IsUsedNumber(std::int32_t value, std::int32_t n) {
    const int watched = std::min(n, static_cast<std::int32_t>(kUsedSlots));
    if (watched <= 0 || std::find(used_.begin(), used_.begin() + watched, 0) == used_.begin() + watched)
        ClearUsedNumbers();
    for (int slot = 0; slot < watched && used_[slot] != 0; ++slot)
        if (used_[slot] == value)
            return true;
    return false;
}

void CScrambleState::Reset() {
    seed_ = kNoSeed;
    generator_ = CRandomGenerator();
    ClearUsedNumbers();
}

CScrambleState& ScrambleState() {
    static CScrambleState state;
    return state;
}

void SeedRandom() {
    CScrambleState& state = ScrambleState();
    if (state.GetSeed() == CScrambleState::kNoSeed)
        state.SetSeed(static_cast<std::int32_t>(static_cast<std::uint32_t>(platform::Clock().Time())));
    else
        state.SetSeed(static_cast<std::int32_t>(static_cast<std::uint32_t>(state.GetSeed()) + 60u));
    state.Generator().Seed(static_cast<std::uint32_t>(state.GetSeed()));
}

std::int32_t RandomNumber(std::int32_t n) {
    if (n <= 1)
        return 1;
    CRandomGenerator& generator = ScrambleState().Generator();
    char first[12];
    char second[12];
    const int firstLength = std::min(ReversedDigits(generator.Next(), first), 3);
    const int secondLength = ReversedDigits(generator.Next(), second);
    // At most 3 + 5 digits: the value fits, and keeping the last nine digits changes nothing.
    std::int32_t value = 0;
    for (int k = 0; k < firstLength; ++k)
        value = value * 10 + (first[k] - '0');
    for (int k = 0; k < secondLength; ++k)
        value = value * 10 + (second[k] - '0');
    return value % n + 1;
}

void ClearUsedNumbers() {
    ScrambleState().ClearUsedNumbers();
}

void RecordUsedNumber(std::int32_t value) {
    ScrambleState().RecordUsedNumber(value);
}

bool IsUsedNumber(std::int32_t value, std::int32_t n) {
    return ScrambleState().IsUsedNumber(value, n);
}

CRandomPicker::CRandomPicker() {
    ScrambleState().SetSeed(CScrambleState::kNoSeed);
}

std::int32_t CRandomPicker::DrawNumber(std::int32_t n) const {
    if (n <= 1)
        return 1;
    const std::uint32_t draw = static_cast<std::uint32_t>(ScrambleState().Generator().Next());
    const std::uint32_t sum =
        draw * platform::Clock().TickCount() + static_cast<std::uint32_t>(platform::Clock().Time());
    // The magnitude of the sum as a signed 32-bit number, without the overflow of abs(INT_MIN).
    const std::int32_t signedSum = static_cast<std::int32_t>(sum);
    const std::uint32_t magnitude = signedSum < 0 ? 0u - sum : sum;
    return static_cast<std::int32_t>(magnitude % static_cast<std::uint32_t>(n)) + 1;
}

std::int32_t CRandomPicker::PickUniqueRandom(std::int32_t n) const {
    std::int32_t value = 0;
    do {
        value = DrawNumber(n);
    } while (IsUsedNumber(value, n));
    RecordUsedNumber(value);
    return value;
}

int ScrambleQuestionGroups(CVersionPositionArray& arrangement) {
    SeedRandom();
    int pos = 0;
    while (pos != -1) {
        ClearUsedNumbers();
        int first = -1;
        int last = -1;
        arrangement.NextRun(kInstructionType, pos, first, last, false);
        if (pos == -1)
            break;
        const int length = last - first + 1;
        if (length == 2) {
            arrangement.Swap(first, last);
        } else if (length >= 3) {
            for (int i = first; i <= last; ++i) {
                int other = i;
                while (other == i)
                    other = first + RandomNumber(length) - 1;
                arrangement.Swap(i, other);
            }
        }
    }
    return 1;
}

QString MakeLetterSequence(int n) {
    QString letters;
    letters.reserve(std::clamp(n, 0, 26));
    for (int k = 0; k < std::min(n, 26); ++k)
        letters += QChar(u'A' + k);
    return letters;
}

namespace {

// The two arrangements in which the choices or responses of one entry are drawn: the letters or row
// answers being shuffled, and the draw before. One workspace serves every entry of a build, so that
// its entries are overwritten rather than made anew for each entry and draw.
class CDrawWorkspace {
public:
    // Makes the scratch arrangement `count` entries of the given type, entry k numbered numberAt(k):
    // one per choice letter or row answer, for shuffling with ScrambleQuestionGroups.
    template <class NumberAt>
    void Fill(int count, std::int32_t type, NumberAt numberAt) {
        scratch_.SetSize(count);
        for (int k = 0; k < count; ++k) {
            CVersionPosition& entry = *scratch_.GetAt(k);
            entry = CVersionPosition();
            entry.number = numberAt(k);
            entry.type = type;
        }
    }

    // Shuffles the scratch arrangement until a draw differs from the one before and `accept` takes
    // the order that `apply` makes of it (apply may also write what follows from the draw into the
    // entry). Returns the accepted order, or nothing when kMaxDraws draws were rejected.
    template <class Apply, class Accept>
    std::optional<QString> Draw(Apply apply, Accept accept) {
        lastTried_.CopyFrom(scratch_);
        for (int draw = 0; draw < kMaxDraws; ++draw) {
            ScrambleQuestionGroups(scratch_);
            if (scratch_.HasSameOrder(lastTried_))
                continue;
            lastTried_.CopyFrom(scratch_);
            QString order = apply(std::as_const(scratch_));
            if (accept(order))
                return order;
        }
        return std::nullopt;
    }

private:
    CVersionPositionArray scratch_;
    CVersionPositionArray lastTried_;
};

int ScrambleChoicesIn(CDrawWorkspace& workspace, CVersionPosition& entry, const CVersionPosition* previous) {
    const QString base = entry.order;
    const int length = static_cast<int>(base.size());
    if (length < 2)
        return 1; // one choice or none: there is no other order
    const QString identity = MakeLetterSequence(length);
    const QString prevOrder = previous ? previous->order : QString();

    workspace.Fill(length, entry.type, [&base](int k) { return base.at(k).unicode() - u'A' + 1; });
    const auto lettersOf = [](const CVersionPositionArray& drawn) {
        QString order;
        order.reserve(drawn.GetSize());
        for (int k = 0; k < drawn.GetSize(); ++k)
            order += QChar(static_cast<char16_t>(u'A' + drawn.GetAt(k)->number - 1));
        return order;
    };
    const auto accept = [&](const QString& order) {
        return !SameLetters(order, prevOrder) && (length <= 2 || !SameLetters(order, identity));
    };
    const std::optional<QString> drawn = workspace.Draw(lettersOf, accept);
    if (!drawn)
        return 0;
    entry.order = *drawn;

    // The correct answer follows its choices: a letter now shown at position p becomes letter p.
    const AnswerLetterSet oldAnswer = static_cast<AnswerLetterSet>(entry.answer);
    AnswerLetterSet newAnswer = oldAnswer & kNoSeparatorFlag;
    for (const QChar letter : FormatAnswerLetterSet(oldAnswer, false)) {
        const qsizetype p = entry.order.indexOf(letter, 0, Qt::CaseInsensitive);
        if (p < 0 || p >= 26)
            return 0;
        newAnswer |= 1u << p;
    }
    entry.answer = static_cast<std::int32_t>(newAnswer);
    return 1;
}

int ScrambleMatchingResponsesIn(CDrawWorkspace& workspace, CVersionPosition& entry,
                                const CVersionPosition* previous) {
    const int responses = entry.count;
    if (responses < 2)
        return 1;
    if (responses > CVersionPosition::kRowCount)
        return 0;
    if (previous && responses == 2) {
        // Two responses have one order besides the base: keep the previous version's, key included.
        entry.order = previous->order;
        std::copy_n(previous->rowAnswers.begin(), responses, entry.rowAnswers.begin());
        return 1;
    }
    const QString identity = MakeLetterSequence(responses);
    const QString prevOrder = previous ? previous->order : QString();

    for (int row = 0; row < responses; ++row)
        if ((static_cast<AnswerLetterSet>(entry.rowAnswers[row]) & kAnswerLetterBits) == 0)
            return 0; // a row without its response letter
    workspace.Fill(responses, entry.type, [&entry](int row) { return entry.rowAnswers[row]; });
    // Position p shows the response of the row answer drawn there; that row (the first letter of
    // the answer) is now answered by p.
    const auto applyRows = [&entry](const CVersionPositionArray& drawn) {
        QString order;
        order.reserve(drawn.GetSize());
        for (int p = 0; p < drawn.GetSize(); ++p) {
            const auto answer = static_cast<AnswerLetterSet>(drawn.GetAt(p)->number);
            entry.rowAnswers[std::countr_zero(answer & kAnswerLetterBits)] =
                static_cast<std::int32_t>(1u << p);
            AppendAnswerLetterSet(order, answer, false);
        }
        return order;
    };
    const auto accept = [&](const QString& order) {
        return !SameLetters(order, prevOrder) && !SameLetters(order, identity);
    };
    const std::optional<QString> drawn = workspace.Draw(applyRows, accept);
    if (!drawn)
        return 0;
    entry.order = *drawn;
    return 1;
}

int ScrambleAnswersIn(CDrawWorkspace& workspace, CVersionPositionArray& arrangement,
                      const CVersionPositionArray* previousVersion, int versionIndex, bool matchingOnly) {
    SeedRandom();
    for (int k = 0; k < arrangement.GetSize(); ++k) {
        ClearUsedNumbers();
        CVersionPosition& entry = *arrangement.GetAt(k);
        const CVersionPosition* previous = previousVersion ? previousVersion->GetAt(k) : nullptr;
        if (entry.type == kMultipleChoiceType && !matchingOnly) {
            if (versionIndex != 0 && entry.scrambleChoices != 0 &&
                !ScrambleChoicesIn(workspace, entry, previous))
                return 0;
        } else if (entry.type == kMatchingType) {
            if (!ScrambleMatchingResponsesIn(workspace, entry, previous))
                return 0;
        }
    }
    return 1;
}

} // namespace

int ScrambleChoices(CVersionPosition& entry, const CVersionPosition* previous) {
    CDrawWorkspace workspace;
    return ScrambleChoicesIn(workspace, entry, previous);
}

int ScrambleMatchingResponses(CVersionPosition& entry, const CVersionPosition* previous) {
    CDrawWorkspace workspace;
    return ScrambleMatchingResponsesIn(workspace, entry, previous);
}

int ScrambleAnswersOfVersion(CVersionPositionArray& arrangement, const CVersionPositionArray* previousVersion,
                             int versionIndex, bool matchingOnly) {
    CDrawWorkspace workspace;
    return ScrambleAnswersIn(workspace, arrangement, previousVersion, versionIndex, matchingOnly);
}

int BuildQuestionVersionOrders(const CVersionPositionArray& base, int versionCount, CVersionOrderArray* out) {
    if (!out)
        return 0;
    out->RemoveAll();
    out->Add(std::make_unique<CVersionPositionArray>(base));
    for (int version = 1; version < versionCount; ++version) {
        // Each version is drawn from the base order; a redraw goes on from the rejected arrangement.
        auto drawn = std::make_unique<CVersionPositionArray>(base);
        int draws = 0;
        do {
            if (++draws > kMaxDraws || !ScrambleQuestionGroups(*drawn))
                return 0;
        } while (out->IsSameAsLast(*drawn));
        out->Add(std::move(drawn));
    }
    return 1;
}

int BuildAnswerVersionOrders(const CVersionPositionArray& base, int versionCount, CVersionOrderArray* out,
                             bool matchingOnly) {
    if (!out)
        return 0;
    out->RemoveAll();
    CDrawWorkspace workspace;
    const CVersionPositionArray* previous = nullptr;
    for (int version = 0; version < versionCount; ++version) {
        auto drawn = std::make_unique<CVersionPositionArray>(base);
        if (!ScrambleAnswersIn(workspace, *drawn, previous, version, matchingOnly))
            return 0;
        previous = drawn.get();
        out->Add(std::move(drawn));
    }
    return 1;
}
