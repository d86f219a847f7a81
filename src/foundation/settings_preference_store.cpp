/*
 * Keeps typed preferences in an INI file by turning each value into one tagged string and back.
 * set passes the value through encode and syncs at once, and remove syncs as well, so a change
 * does not wait in memory for a later flush. get passes the stored string through decode, which
 * accepts just the tags encode writes and gives no value for anything else.
 */
#include "foundation/settings_preference_store.h"

#include <cmath>
#include <limits>

#include <QSettings>

namespace quorvane {
namespace {

QString encode(const PreferenceStore::Value& value) {
    struct Encoder {
        QString operator()(const std::string& text) const { return "text:" + QString::fromStdString(text); }
        QString operator()(std::int64_t number) const { return "int:" + QString::number(number); }
        QString operator()(double number) const {
            // max_digits10 is 17 for a double, enough digits for decode to get the same number
            // back: 0.1 is stored as "real:0.10000000000000001".
            return "real:" + QString::number(number, 'g', std::numeric_limits<double>::max_digits10);
        }
        QString operator()(bool flag) const {
            return flag ? QStringLiteral("bool:true") : QStringLiteral("bool:false");
        }
    };
    return std::visit(Encoder{}, value);
}

std::optional<PreferenceStore::Value> decode(const QString& stored) {
    // Only the first colon separates tag from body, so the text "a:b", stored as "text:a:b", comes
    // back whole.
    qsizetype colon = stored.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    QStringView tag = QStringView(stored).left(colon);
    QString body = stored.mid(colon + 1);
    bool ok = false;
    if (tag == u"text")
        return PreferenceStore::Value(body.toStdString());
    if (tag == u"int") {
        qlonglong number = body.toLongLong(&ok);
        if (ok)
            return PreferenceStore::Value(static_cast<std::int64_t>(number));
    } else if (tag == u"real") {
        double number = body.toDouble(&ok);
        if (ok)
            return PreferenceStore::Value(number);
    } else if (tag == u"bool") {
        if (body == u"true")
            return PreferenceStore::Value(true);
        if (body == u"false")
            return PreferenceStore::Value(false);
    }
    // An unknown tag or a body that does not parse, such as "int:x", reads like a key that was
    // never set.
    return std::nullopt;
}

}  // namespace

SettingsPreferenceStore::SettingsPreferenceStore(const std::filesystem::path& file)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(file.string()), QSettings::IniFormat)) {}

SettingsPreferenceStore::~SettingsPreferenceStore() = default;

std::optional<PreferenceStore::Value> SettingsPreferenceStore::get(const std::string& key) const {
    QVariant stored = settings_->value(QString::fromStdString(key));
    if (!stored.isValid())
        return std::nullopt;
    return decode(stored.toString());
}

void SettingsPreferenceStore::set(const std::string& key, const Value& value) {
    settings_->setValue(QString::fromStdString(key), encode(value));
    settings_->sync();
}

void SettingsPreferenceStore::remove(const std::string& key) {
    settings_->remove(QString::fromStdString(key));
    settings_->sync();
}

std::vector<std::string> SettingsPreferenceStore::keys() const {
    std::vector<std::string> result;
    for (const QString& key : settings_->allKeys())
        result.push_back(key.toStdString());
    return result;
}

}  // namespace quorvane
