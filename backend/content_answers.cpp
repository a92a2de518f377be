/*
 * Serialises content to JSON pieces in the constructor and answers requests by handing those
 * pieces out or gluing them into lists with joined(). The per-user assessments list picks, for
 * each assessment, the piece that matches which of its parts are done, and keeps newly made pieces
 * in byMask for later calls. That cache is filled inside a const method, so a call on a const
 * object can still write to it.
 */
#include "content_answers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace kinu::backend {

namespace {

QByteArray compact(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
QByteArray compact(const QJsonArray &a) { return QJsonDocument(a).toJson(QJsonDocument::Compact); }

// Glues finished JSON texts into an array without parsing them, so each item must already be valid
// JSON. The reserve counts a comma for every item, one more than is written: items of 3 and 4
// bytes reserve 11 and fill 10. No items give "[]".
QByteArray joined(const QList<QByteArray> &items)
{
    qsizetype size = 2;
    for (const QByteArray &i : items)
        size += i.size() + 1;
    QByteArray out;
    out.reserve(size);
    out += '[';
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ',';
        out += items.at(i);
    }
    out += ']';
    return out;
}

// A primary counts as done when every part is; any other assessment when it is itself.
Assessment marked(Assessment a, const QList<qint64> &parts, quint64 mask)
{
    // Each id asked for must be in `parts`: for a stranger indexOf() gives -1, which is no valid
    // shift.
    const auto done = [&](qint64 id) { return (mask >> parts.indexOf(id)) & 1; };
    if (a.subAssessments.isEmpty()) {
        a.hasUserData = done(a.id);
        return a;
    }
    for (Assessment &sub : a.subAssessments)
        sub.hasUserData = done(sub.id);
    a.hasUserData = std::all_of(a.subAssessments.cbegin(), a.subAssessments.cend(), [](const Assessment &s) { return s.hasUserData; });
    return a;
}

} // namespace

ContentAnswers::ContentAnswers(const Content &content)
{
    QList<QByteArray> list;
    for (const AssessmentEntry &e : content.assessments()) {
        AssessmentVariants v{e.assessment, {}, {}};
        if (e.assessment.subAssessments.isEmpty())
            v.parts << e.assessment.id;
        for (const Assessment &sub : e.assessment.subAssessments)
            v.parts << sub.id;
        list << compact(marked(e.assessment, v.parts, 0).toJson());
        m_assessments << v;
    }
    m_assessmentsList = joined(list);
    for (const AssessmentEntry &e : content.assessments()) {
        QList<qint64> ids{e.assessment.id};
        for (const Assessment &sub : e.assessment.subAssessments)
            ids << sub.id;
        // Sub-assessments get entries of their own here, though the list only nests them in their
        // primary. These pieces keep the flags the content came with, as marked() is not applied.
        for (qint64 id : ids)
            if (const AssessmentEntry *entry = content.assessment(id))
                m_assessmentById.insert(id, compact(entry->assessment.toJson()));
    }
    QList<QByteArray> templates;
    for (const TemplateEntry &t : content.templates()) {
        m_templates.append({t.workoutTemplate.tags, compact(t.workoutTemplate.toJson())});
        templates << m_templates.last().second;
    }
    m_templatesList = joined(templates);
    m_attributes = compact(content.attributes().toJson());
    QJsonArray equipment;
    for (const Equipment &e : content.equipment())
        equipment.append(e.toJson());
    m_equipment = compact(equipment);
}

QByteArray ContentAnswers::assessments(const QSet<qint64> &done) const
{
    QList<QByteArray> list;
    list.reserve(m_assessments.size());
    for (const AssessmentVariants &v : m_assessments) {
        // More parts than bits: put together afresh each time (no seed comes near).
        if (v.parts.size() > 16) {
            Assessment a = v.assessment;
            for (Assessment &sub : a.subAssessments)
                sub.hasUserData = done.contains(sub.id);
            a.hasUserData = std::all_of(a.subAssessments.cbegin(), a.subAssessments.cend(), [](const Assessment &s) { return s.hasUserData; });
            list << compact(a.toJson());
            continue;
        }
        // With parts 11, 12, 13 and 11 and 13 done, bits 0 and 2 give mask 5: two subs are marked
        // and the primary is not. Only mask 7 marks the primary too.
        quint64 mask = 0;
        for (qsizetype i = 0; i < v.parts.size(); ++i)
            if (done.contains(v.parts.at(i)))
                mask |= quint64(1) << i;
        // At most 16 parts reach this point, so one assessment can gather no more than 65536
        // pieces.
        auto it = v.byMask.constFind(mask);
        if (it == v.byMask.cend())
            it = v.byMask.insert(mask, compact(marked(v.assessment, v.parts, mask).toJson()));
        list << it.value();
    }
    return joined(list);
}

QByteArray ContentAnswers::templates(const QStringList &tags) const
{
    if (tags.isEmpty())
        return m_templatesList;
    // Walking the templates rather than the tags keeps the content's order and lists a template
    // once even when several tags match. Tags compare exactly, case included; no match gives "[]".
    QList<QByteArray> list;
    for (const auto &[templateTags, json] : m_templates)
        if (std::any_of(tags.cbegin(), tags.cend(), [&](const QString &tag) { return templateTags.contains(tag); }))
            list << json;
    return joined(list);
}

} // namespace kinu::backend
