#pragma once

namespace zelk::server {

class AccountService;
class ApiRouter;
class ContactListQuery;
class RoomService;

// Direct rooms, groups and their members and topics, and the contact list.
class RoomRoutes {
public:
    RoomRoutes(RoomService& rooms, AccountService& accounts, const ContactListQuery& contacts);
    void registerOn(ApiRouter& router);

private:
    RoomService& m_rooms;
    AccountService& m_accounts;
    const ContactListQuery& m_contacts;
};

} // namespace zelk::server
