#pragma once

// Records are plain aggregates whose fields are described once, in a static `fields()` table:
//
//     struct Equipment {
//         int id = 0;
//         QString name;
//         static const auto &fields() {
//             static const auto f = std::make_tuple(kinu::required("id", "id", &Equipment::id),
//                                                   kinu::withDefault("name", "name", &Equipment::name, QString()));
//             return f;
//         }
//         KINU_RECORD(Equipment) // after fields(): its return type is deduced from the body above
//     };
//
// From that table this header derives fromJson, toJson, the text form "Equipment(id: 1, name: Bar)", the hash
// and copyWith. Equality is the defaulted operator== (field by field, lists element by element).

#include "kinu_exception.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace kinu {

// Tells fromJson what to do when a key has no usable value. Absent and null are treated alike,
// except that a Required field words its failure differently for each.
enum class Presence {
    Required,  // absent or null fails the decoding
    Optional,  // absent or null gives an empty std::optional
    Defaulted, // absent or null gives the field's default
};

// Names the record and key in decoding failures: `Assessment: "id" must be an integer, got text`.
struct DecodeContext {
    const char *record;
    QString key;
    [[noreturn]] void fail(const QString &what) const
    {
        // The arg() overload taking several strings substitutes them in one pass, so a "%2" inside
        // the key or the offending value stays plain text.
        throw KinuException(QStringLiteral("%1: \"%2\" %3").arg(QLatin1String(record), key, what));
    }
    [[noreturn]] void wrongType(const char *expected, const QJsonValue &got) const;
};

// What a value is, in the words of a decoding failure's "got ...": "an object", "a list", "a text", "a number",
// "a boolean", "null" or "nothing".
QString jsonTypeName(const QJsonValue &value);
// The same for a value a host hands over through its channel, whatever C++ type carries it, never its C++ name:
// a QByteArray is "bytes" (not a text: it has no encoding), a type JSON has no word for "a value of another kind".
QString variantTypeName(const QVariant &value);

// Satisfied by a type with both a recordName, which KINU_RECORD adds, and a static fields(). It
// selects the JsonCodec, textOf and hashOf variants that let one record be a field of another.
template<class T>
concept RecordType = requires { T::recordName; T::fields(); };

// Together with IsList, lets hashOf choose its branch at compile time.
template<class T>
struct IsOptional : std::false_type {};
template<class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template<class T>
struct IsList : std::false_type {};
template<class T>
struct IsList<QList<T>> : std::true_type {};

// ---- JSON codecs -----------------------------------------------------------------------------------------------

template<class V>
struct JsonCodec;

// Accepts whole numbers however they were written: 3 and 3.0 both give 3, while 3.5 and "3" are
// refused.
template<>
struct JsonCodec<int> {
    static int read(const QJsonValue &v, const DecodeContext &ctx)
    {
        if (!v.isDouble())
            ctx.wrongType("an integer", v);
        const double d = v.toDouble();
        if (d != std::trunc(d))
            ctx.fail(QStringLiteral("must be an integer, got %1").arg(d));
        // The range check must come before the cast, because converting a double outside the int
        // range is undefined behaviour.
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            ctx.fail(QStringLiteral("is out of the integer range: %1").arg(d));
        return static_cast<int>(d);
    }
    static QJsonValue write(int v) { return v; }
};

template<>
struct JsonCodec<qint64> {
    static qint64 read(const QJsonValue &v, const DecodeContext &ctx)
    {
        if (!v.isDouble())
            ctx.wrongType("an integer", v);
        // Whole numbers that fit 64 bits arrive exactly (the JSON reader keeps them as integers); any other
        // number is a double, which is refused unless it is whole and inside the 64-bit range.
        const QVariant exact = v.toVariant();
        // Going through double would lose digits above 2^53: 9007199254740993 would become
        // 9007199254740992.
        if (exact.typeId() == QMetaType::LongLong)
            return exact.toLongLong();
        const double d = v.toDouble();
        if (d != std::trunc(d))
            ctx.fail(QStringLiteral("must be an integer, got %1").arg(d));
        // The bounds are uneven on purpose: -2^63 is a valid qint64, but 2^63 is one past the
        // largest, and that largest value has no exact double. Hence >= below and < above.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
            ctx.fail(QStringLiteral("is out of the 64-bit integer range: %1").arg(d));
        return static_cast<qint64>(d);
    }
    static QJsonValue write(qint64 v) { return v; }
};

// Whole numbers are accepted too, so a JSON 3 decodes to 3.0.
template<>
struct JsonCodec<double> {
    static double read(const QJsonValue &v, const DecodeContext &ctx)
    {
        if (!v.isDouble())
            ctx.wrongType("a number", v);
        return v.toDouble();
    }
    static QJsonValue write(double v) { return v; }
};

template<>
struct JsonCodec<bool> {
    static bool read(const QJsonValue &v, const DecodeContext &ctx)
    {
        if (!v.isBool())
            ctx.wrongType("a boolean", v);
        return v.toBool();
    }
    static QJsonValue write(bool v) { return v; }
};

template<>
struct JsonCodec<QString> {
    static QString read(const QJsonValue &v, const DecodeContext &ctx)
    {
        if (!v.isString())
            ctx.wrongType("a text", v);
        return v.toString();
    }
    static QJsonValue write(const QString &v) { return v; }
};

// Date-times travel as ISO-8601 text.
template<>
struct JsonCodec<QDateTime> {
    static QDateTime read(const QJsonValue &v, const DecodeContext &ctx)
    {
        if (!v.isString())
            ctx.wrongType("an ISO-8601 date-time text", v);
        // fromString reports a parse failure only through an invalid QDateTime, so the result must
        // be checked before it is returned.
        const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        if (!t.isValid())
            ctx.fail(QStringLiteral("is not an ISO-8601 date-time: %1").arg(v.toString()));
        return t;
    }
    static QJsonValue write(const QDateTime &v) { return v.toString(Qt::ISODateWithMs); }
};

template<>
struct JsonCodec<QJsonObject> {
    static QJsonObject read(const QJsonValue &v, const DecodeContext &ctx)
    {
        if (!v.isObject())
            ctx.wrongType("an object", v);
        return v.toObject();
    }
    static QJsonValue write(const QJsonObject &v) { return v; }
};

// Passes any kind of value through unchecked, for fields whose shape is not fixed. Null never
// arrives from fromJson or from a list, since both deal with it before calling the codec.
template<>
struct JsonCodec<QJsonValue> {
    static QJsonValue read(const QJsonValue &v, const DecodeContext &) { return v; }
    static QJsonValue write(const QJsonValue &v) { return v; }
};

// Decodes items in order and stops at the first bad one, so a list is returned whole or not at
// all.
template<class V>
struct JsonCodec<QList<V>> {
    static QList<V> read(const QJsonValue &v, const DecodeContext &ctx)
    {
        if (!v.isArray())
            ctx.wrongType("a list", v);
        const QJsonArray array = v.toArray();
        QList<V> out;
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            // Each item gets its own context so that a failure names its position: the third item
            // of "answers" is reported as "answers[2]", and lists within lists give
            // "answers[2][0]".
            const DecodeContext item{ctx.record, QStringLiteral("%1[%2]").arg(ctx.key).arg(i)};
            // This runs before the item's codec, so a null item fails even when V is a
            // std::optional.
            if (array.at(i).isNull() || array.at(i).isUndefined())
                item.fail(QStringLiteral("must not be null"));
            out.append(JsonCodec<V>::read(array.at(i), item));
        }
        return out;
    }
    static QJsonValue write(const QList<V> &list)
    {
        QJsonArray array;
        for (const V &item : list)
            array.append(JsonCodec<V>::write(item));
        return array;
    }
};

// An empty optional is written as an explicit null, so toJson keeps its key in the object instead
// of dropping it.
template<class V>
struct JsonCodec<std::optional<V>> {
    static std::optional<V> read(const QJsonValue &v, const DecodeContext &ctx)
    {
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        return JsonCodec<V>::read(v, ctx);
    }
    static QJsonValue write(const std::optional<V> &v) { return v ? JsonCodec<V>::write(*v) : QJsonValue(); }
};

// Declared ahead because JsonCodec for records calls these two functions, while they in turn go
// through JsonCodec for each field.
template<RecordType R>
QJsonObject toJson(const R &record);
template<RecordType R>
R fromJson(const QJsonObject &object);

template<RecordType R>
struct JsonCodec<R> {
    static R read(const QJsonValue &v, const DecodeContext &ctx)
    {
        if (!v.isObject())
            ctx.wrongType("an object", v);
        // The outer context is not passed on: a failure inside the nested object names the inner
        // record and its key, not the path that led there. Only a value that is not an object is
        // reported under the outer key.
        return fromJson<R>(v.toObject());
    }
    static QJsonValue write(const R &v) { return toJson(v); }
};

// ---- field descriptions ----------------------------------------------------------------------------------------

template<class R, class V, class Codec>
struct Field {
    // Both names are kept as bare pointers and read as Latin-1. Pass string literals, since the
    // table is static and outlives any temporary buffer.
    const char *name;    // the field's name in the text form
    const char *jsonKey; // its key in JSON
    V R::*member;
    Presence presence;
    V fallback{};        // used when presence is Defaulted
    using Value = V;
    using CodecType = Codec;
};

// Codec is left out in the usual case, and void then stands for JsonCodec<V>. To decode a field
// differently, name a type with static read and write functions as the first template argument.
template<class Codec = void, class R, class V>
auto required(const char *name, const char *jsonKey, V R::*member)
{
    using C = std::conditional_t<std::is_void_v<Codec>, JsonCodec<V>, Codec>;
    // The fallback is never read for a required field; V{} only fills the slot, which means V must
    // be default-constructible.
    return Field<R, V, C>{name, jsonKey, member, Presence::Required, V{}};
}

// Binds only to std::optional members, so a plain member cannot be declared optional by mistake. A
// custom codec here handles the whole std::optional<V>: its write also receives empty values.
template<class Codec = void, class R, class V>
auto optional(const char *name, const char *jsonKey, std::optional<V> R::*member)
{
    using C = std::conditional_t<std::is_void_v<Codec>, JsonCodec<std::optional<V>>, Codec>;
    return Field<R, std::optional<V>, C>{name, jsonKey, member, Presence::Optional, std::nullopt};
}

// D is deduced apart from V, so the default may be of another type that converts, such as 0 for a
// double field. The converted value sits in the static table and is copied into each record that
// needs it.
template<class Codec = void, class R, class V, class D>
auto withDefault(const char *name, const char *jsonKey, V R::*member, D &&fallback)
{
    using C = std::conditional_t<std::is_void_v<Codec>, JsonCodec<V>, Codec>;
    return Field<R, V, C>{name, jsonKey, member, Presence::Defaulted, V(std::forward<D>(fallback))};
}

// ---- derived operations ----------------------------------------------------------------------------------------

template<RecordType R>
R fromJson(const QJsonObject &object)
{
    // Members that are not in the table keep their own initialisers, and keys in the object that
    // no field names are ignored. Fields are decoded in table order; the first failure throws, so
    // a partly filled record never reaches the caller.
    R record{};
    std::apply(
        [&](const auto &...field) {
            (
                [&] {
                    using F = std::decay_t<decltype(field)>;
                    const QJsonValue value = object.value(QLatin1String(field.jsonKey));
                    const DecodeContext ctx{R::recordName, QLatin1String(field.jsonKey)};
                    // Handled before the codec runs, so field codecs called from here need no null
                    // case of their own.
                    if (value.isUndefined() || value.isNull()) {
                        switch (field.presence) {
                        case Presence::Required:
                            // fail() never returns, so this case cannot run on into the fallback
                            // assignment below.
                            ctx.fail(value.isNull() ? QStringLiteral("must not be null") : QStringLiteral("is missing"));
                        case Presence::Optional:
                        case Presence::Defaulted:
                            record.*(field.member) = field.fallback;
                            // Leaves only the lambda for this field; the fold then goes on with
                            // the next one.
                            return;
                        }
                    }
                    record.*(field.member) = F::CodecType::read(value, ctx);
                }(),
                ...);
        },
        R::fields());
    return record;
}

template<RecordType R>
QJsonObject toJson(const R &record)
{
    // Every field in the table is written, including those that hold their default value.
    QJsonObject object;
    std::apply(
        [&](const auto &...field) {
            ((object.insert(QLatin1String(field.jsonKey),
                            std::decay_t<decltype(field)>::CodecType::write(record.*(field.member)))),
             ...);
        },
        R::fields());
    return object;
}

// Decodes a JSON list whose items must all be objects, in order.
template<RecordType R>
QList<R> listFromJson(const QJsonValue &value)
{
    // A bare list has no key, so "list" takes its place: a number as the second item of an
    // Equipment list gives `Equipment: "list[1]" must be an object, got a number`.
    return JsonCodec<QList<R>>::read(value, DecodeContext{R::recordName, QStringLiteral("list")});
}

// ---- text form -------------------------------------------------------------------------------------------------

QString textOf(const QJsonValue &value);
QString textOf(double value);
inline QString textOf(const QString &value) { return value; }
inline QString textOf(int value) { return QString::number(value); }
inline QString textOf(qint64 value) { return QString::number(value); }
// Without this overload a bool would be promoted to int and read "1" or "0".
inline QString textOf(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString textOf(const QDateTime &value);
inline QString textOf(const QJsonObject &value) { return textOf(QJsonValue(value)); }
inline QString textOf(const QJsonArray &value) { return textOf(QJsonValue(value)); }

// All the templates are declared before the first is defined, because they call one another. For a
// type such as QList<std::optional<int>>, argument-dependent lookup does not search kinu, so
// textOf must already be visible here.
template<RecordType R>
QString textForm(const R &record);
template<class V>
QString textOf(const std::optional<V> &value);
template<class V>
QString textOf(const QList<V> &list);
template<RecordType R>
QString textOf(const R &record);

template<class V>
QString textOf(const std::optional<V> &value)
{
    return value ? textOf(*value) : QStringLiteral("null");
}

// Items are joined as they are, without quotes: a list of the texts a and b reads [a, b].
template<class V>
QString textOf(const QList<V> &list)
{
    QStringList parts;
    for (const V &item : list)
        parts << textOf(item);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

template<RecordType R>
QString textOf(const R &record)
{
    return textForm(record);
}

template<RecordType R>
QString textForm(const R &record)
{
    QStringList parts;
    std::apply([&](const auto &...field) { ((parts << QLatin1String(field.name) + QStringLiteral(": ") + textOf(record.*(field.member))), ...); },
               R::fields());
    return QLatin1String(R::recordName) + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// ---- hash ------------------------------------------------------------------------------------------------------

template<class V>
size_t hashOf(const V &value, size_t seed);

// Found by QHash and QSet through argument-dependent lookup. Each field's hash seeds the next, so
// the order of the table affects the result. A member missing from the table can only cause extra
// collisions, as equality still tells the records apart.
template<RecordType R>
size_t qHash(const R &record, size_t seed = 0)
{
    size_t h = seed;
    std::apply([&](const auto &...field) { ((h = hashOf(record.*(field.member), h)), ...); }, R::fields());
    return h;
}

template<class V>
size_t hashOf(const V &value, size_t seed)
{
    if constexpr (IsOptional<V>::value) {
        // An empty optional leaves the seed as it was; a present value first changes the seed, so
        // holding a value is itself part of the hash.
        return value ? hashOf(*value, seed ^ 0x9e3779b9u) : seed;
    } else if constexpr (IsList<V>::value) {
        size_t h = seed;
        // Chaining the seed makes the order of items count. An empty list returns the seed
        // unchanged.
        for (const auto &item : value)
            h = hashOf(item, h);
        return h;
    } else if constexpr (RecordType<V>) {
        return kinu::qHash(value, seed);
    } else {
        using ::qHash;
        // The shifted seed is mixed in so that the same two values in swapped order normally hash
        // differently; a plain xor of the two hashes would make them equal.
        return seed ^ (::qHash(value, 0) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
    }
}

// ---- copyWith --------------------------------------------------------------------------------------------------

// copyWith(record, &R::a, 1, &R::b, QString("x")): a copy with the named fields changed.
template<class R>
R copyWith(const R &record)
{
    // Ends the recursion once no member and value pairs are left.
    return record;
}

// Takes one pair and recurses on the rest, so the arguments must come in pairs; a member without a
// value does not compile.
template<class R, class V, class A, class... Rest>
R copyWith(const R &record, V R::*member, A &&value, Rest &&...rest)
{
    // The later pairs are applied first and this one on top, so if a member is named twice the
    // first mention wins: &R::a, 1, &R::a, 2 gives a == 1.
    R copy = copyWith(record, std::forward<Rest>(rest)...);
    // The explicit conversion lets the value's type differ from the member's; std::nullopt, for
    // example, clears an optional field.
    copy.*member = V(std::forward<A>(value));
    return copy;
}

} // namespace kinu

// Declares the record's name and the operations derived from its field table.
#define KINU_RECORD(R)                                                                                                 \
    static constexpr const char *recordName = #R;                                                                      \
    bool operator==(const R &) const = default;                                                                        \
    QJsonObject toJson() const { return ::kinu::toJson(*this); }                                                       \
    QString toString() const { return ::kinu::textForm(*this); }                                                       \
    static R fromJson(const QJsonObject &object) { return ::kinu::fromJson<R>(object); }                               \
    template<class... A>                                                                                               \
    R copyWith(A &&...changes) const                                                                                   \
    {                                                                                                                  \
        return ::kinu::copyWith(*this, std::forward<A>(changes)...);                                                   \
    }
