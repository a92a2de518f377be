#pragma once

#include "content.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace kinu::backend {

// The "result" JSON of the answers made of content alone, serialised once per content version (the content is fixed
// once its media URLs are resolved) instead of once per request. Answers that depend on a user (which assessments
// are done) or on a query (template tags) are put together from pieces serialised once.
class ContentAnswers {
public:
    ContentAnswers() = default;
    explicit ContentAnswers(const Content &content);

    // The assessments list; with `done`, "has_user_data" says which the user has stored values of (a primary: all
    // of its parts).
    QByteArray assessments() const { return m_assessmentsList; }
    QByteArray assessments(const QSet<qint64> &done) const;
    // One assessment (sub-assessments too); null when there is none of that id.
    QByteArray assessment(qint64 id) const { return m_assessmentById.value(id); }
    // The templates carrying one of `tags`; all of them when `tags` is empty.
    QByteArray templates(const QStringList &tags) const;
    QByteArray attributes() const { return m_attributes; }
    QByteArray equipment() const { return m_equipment; }

private:
    struct AssessmentVariants {
        Assessment assessment;
        QList<qint64> parts;                        // the ids whose done-ness shapes its JSON: its sub-assessments, or itself
        mutable QHash<quint64, QByteArray> byMask;  // bit i: parts[i] done; made when first asked
    };
    QList<AssessmentVariants> m_assessments;
    QByteArray m_assessmentsList;
    QHash<qint64, QByteArray> m_assessmentById;
    QList<QPair<QStringList, QByteArray>> m_templates; // tags, JSON
    QByteArray m_templatesList;
    QByteArray m_attributes;
    QByteArray m_equipment;
};

} // namespace kinu::backend
