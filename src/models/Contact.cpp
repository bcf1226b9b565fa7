/*
 * Builds inbox rows from JSON, derives updated copies and compares rows. listFromJson checks the
 * outer value and hands each object element to fromJson, which reads members through the json
 * helpers and leaves defaults where a member is absent or null. A JsonError from one element is
 * not caught here, so a single bad row fails the whole list. copyWith and operator== work on
 * finished rows and touch no JSON.
 */
#include "models/Contact.h"

#include "models/JsonReading.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {

// A count must be a whole JSON number: a fraction fails the read instead of being cut off.
int unreadCountOf(const QJsonObject& object) {
    const QJsonValue value = object.value("unreadCount"_L1);
    // Only numbers are checked here: 2.0 passes and 2.5 throws. Absent, null and wrongly typed
    // values go on to json::integer, which gives 0 for the first two and throws for the rest.
    if (value.isDouble() && value.toDouble() != std::trunc(value.toDouble()))
        throw JsonError(u"Member \"unreadCount\" must be a whole number"_s);
    return json::integer(object, u"unreadCount"_s);
}

QStringList membersOf(const QJsonObject& object) {
    QStringList members;
    for (const QJsonValue& member : json::array(object, u"members"_s))
        members.append(json::textForm(member));
    return members;
}

} // namespace

Contact Contact::fromJson(const QJsonObject& object) {
    Contact contact;
    contact.roomId = json::string(object, u"roomId"_s);
    contact.kind = json::string(object, u"kind"_s, contact.kind);
    contact.userId = json::optionalString(object, u"userId"_s);
    // Needs userId to be read already, since an absent or null label falls back to it. A label
    // that is present but empty stays empty.
    contact.label = json::optionalString(object, u"label"_s).value_or(contact.userIdText());
    contact.ownerUserId = json::optionalString(object, u"ownerUserId"_s);
    contact.about = json::optionalString(object, u"about"_s);
    contact.avatarUrl = json::optionalString(object, u"avatarUrl"_s);
    contact.members = membersOf(object);
    contact.unreadCount = unreadCountOf(object);
    contact.lastMessagePreview = json::string(object, u"lastMessagePreview"_s);
    contact.lastMessageAt = json::string(object, u"lastMessageAt"_s);
    contact.lastMessageSenderId = json::string(object, u"lastMessageSenderId"_s);
    contact.lastMessageDeliveryStatus =
        json::string(object, u"lastMessageDeliveryStatus"_s, contact.lastMessageDeliveryStatus);
    return contact;
}

QList<Contact> Contact::listFromJson(const QJsonValue& contacts) {
    if (contacts.isUndefined() || contacts.isNull())
        return {};
    if (!contacts.isArray())
        throw JsonError(u"Member \"contacts\" must be a list"_s);
    return json::objects(contacts.toArray(), &Contact::fromJson);
}

Contact Contact::copyWith(const Patch& patch) const {
    Contact copy = *this;
    // Replaced unconditionally, so a patch that leaves the preview unset clears it. The optional
    // fields below keep the old value only when unset; an empty string counts as a new value.
    copy.lastMessagePreview = patch.lastMessagePreview;
    copy.lastMessageAt = patch.lastMessageAt.value_or(lastMessageAt);
    copy.lastMessageSenderId = patch.lastMessageSenderId.value_or(lastMessageSenderId);
    copy.lastMessageDeliveryStatus =
        patch.lastMessageDeliveryStatus.value_or(lastMessageDeliveryStatus);
    return copy;
}

// Fields are listed by hand, so a new field must be added here too or changes to it go unnoticed.
bool Contact::operator==(const Contact& other) const {
    const auto same = [](const QString& a, const QString& b) {
        return a.isSharedWith(b) || a == b;
    };
    const auto sameOptional = [&](const std::optional<QString>& a,
                                  const std::optional<QString>& b) {
        // An unset optional differs from one holding an empty string. Once has_value matches,
        // testing a alone is enough before both are dereferenced.
        return a.has_value() == b.has_value() && (!a || same(*a, *b));
    };
    return same(roomId, other.roomId) && same(kind, other.kind) && same(label, other.label) &&
           sameOptional(userId, other.userId) && sameOptional(ownerUserId, other.ownerUserId) &&
           sameOptional(about, other.about) && sameOptional(avatarUrl, other.avatarUrl) &&
           (members.isSharedWith(other.members) || members == other.members) &&
           unreadCount == other.unreadCount && same(lastMessagePreview, other.lastMessagePreview) &&
           same(lastMessageAt, other.lastMessageAt) &&
           same(lastMessageSenderId, other.lastMessageSenderId) &&
           same(lastMessageDeliveryStatus, other.lastMessageDeliveryStatus);
}

} // namespace zelk
