// The placement rule of insertByLocation, shared by the catalog and by the
// extractor's placer, which keeps the same numbers in plain arrays.
#ifndef CATALOGPLACEMENT_P_H
#define CATALOGPLACEMENT_P_H

#include "catalog.h"

#include "tools/zvhash.h"

// Where insertByLocation places a message with this line among count
// messages, of which sameGroupAt(k) tells whether message k has the same
// file and context, and lineAt(k) gives its line; count means the end.
// Runs are stretches of that file and context with lines not going down;
// each gives a candidate: inside the run scores 2, at its edge 1.
// nextInGroup(k) may skip to the first message from k on that has the same
// file and context (or count): messages of other groups after one that ended
// a run change nothing.
template <typename SameGroupAt, typename LineAt, typename NextInGroup>
int zvCatalogLocationFor(int count, int line, SameGroupAt sameGroupAt, LineAt lineAt, NextInGroup nextInGroup)
{
    int runSize = 0, runScore = 0, runPosition = 0, previousLine = 0;
    int bestScore = 0, bestSize = 0, bestPosition = 0;
    for (int k = 0; k < count; ++k) {
        const bool sameGroup = sameGroupAt(k);
        const int n = sameGroup ? lineAt(k) : 0;
        if (sameGroup && n >= previousLine) {
            if (line >= previousLine && line < n) {
                runPosition = k;
                runScore = runSize > 0 ? 2 : 1;
            }
            previousLine = n;
            ++runSize;
            continue;
        }
        if (runSize > 0) {
            if (runScore == 0) {
                runPosition = k;
                runScore = 1;
            }
            if (runScore > bestScore || (runScore == bestScore && runSize > bestSize)) {
                bestPosition = runPosition;
                bestScore = runScore;
                bestSize = runSize;
            }
        }
        runScore = 0;
        previousLine = 0;
        runSize = sameGroup ? 1 : 0;
        if (!sameGroup)
            k = nextInGroup(k + 1) - 1;
    }
    if (runSize > 0 && runScore == 0) {
        runPosition = count;
        runScore = 1;
    }
    if (runScore > bestScore || (runScore == bestScore && runSize > bestSize))
        return runPosition;
    if (bestScore > 0)
        return bestPosition;
    return count;
}

// File and context of a message as one number, for scans over plain arrays.
struct ZvCatalogLocationGroups
{
    int groupOf(const CatalogMessage &message)
    {
        const MessageKey key{ message.contextRef(), message.fileNameRef(), ZvString() };
        const auto found = ids.constFind(key);
        if (found != ids.constEnd())
            return found.value();
        const int id = ids.size();
        ids.insert(key, id);
        return id;
    }
    ZvHash<MessageKey, int> ids;
};

#endif // CATALOGPLACEMENT_P_H
