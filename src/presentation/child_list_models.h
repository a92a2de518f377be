#pragma once

#include <QList>
#include <QObject>

#include <algorithm>
#include <functional>
#include <utility>

namespace kinu {

// The inner list models of a list of lists (a segment's exercises, a block's exercises, a question's answers):
// one per outer row, kept by the row's key for as long as a row with that key is there, so a row that stays keeps
// its inner delegates across updates. The model of a row that went is deleted only later in the event loop, once
// the view has dropped the row's delegates.
//
//     Inner *exercises = m_children.modelFor(segment.bodySegmentId); exercises->setRows(...);   // per row
//     m_segments.setRows(rows); m_children.keepOnly(keys);                                       // then
template<class Inner, class Key>
class ChildListModels {
public:
    using Make = std::function<Inner *(QObject *parent)>;

    ChildListModels(QObject *owner, Make make) : m_owner(owner), m_make(std::move(make)) {}

    // The inner model of the row with `key`, made on first use.
    Inner *modelFor(const Key &key)
    {
        for (const auto &[k, model] : m_models)
            if (k == key)
                return model;
        Inner *model = m_make(m_owner);
        m_models.append({key, model});
        return model;
    }

    // Call after the outer model took its new rows: the models of the keys not among them go.
    void keepOnly(const QList<Key> &keys)
    {
        for (qsizetype i = m_models.size() - 1; i >= 0; --i)
            if (!keys.contains(m_models.at(i).first)) {
                m_models.at(i).second->deleteLater();
                m_models.removeAt(i);
            }
    }

    // Whether `model` is one of the inner models kept here.
    bool holds(const QObject *model) const
    {
        return std::any_of(m_models.cbegin(), m_models.cend(), [&](const auto &entry) { return entry.second == model; });
    }

private:
    QObject *m_owner;
    Make m_make;
    QList<std::pair<Key, Inner *>> m_models;
};

} // namespace kinu
