#pragma once

#include <QString>

// The member's account as the service last described it: process-wide values that the
// account and version check writes from every reply and that the question views and dialogs
// read. Start-up fills them from the settings that the check stores.
namespace Constants {

struct ServiceAccount {
    bool ServiceIsAdmin = false;
    bool ServiceIsMod = false;
    QString ServiceBanned;
    QString ServiceUserId;
    QString ServiceUserName;
    QString ServiceUserLevel;
    QString ServiceMaxQuestions;    // as the service sent it
    QString ServiceQuestionsPerDay; // as the service sent it
};

ServiceAccount& Account();

// The account values from their settings in section "General" ("IsAdmin", "IsMod", "Banned",
// "MorvUserID", "MorvUserName", "MorvUserLevel", "MorvUserMaxQues", "MorvUserQuesPerDay").
void ReadAccountSettings();

// Forgets who the member is, in the values and their settings, when another login takes his
// place: his id, name and level, his rights and his ban are not the new member's, and the next
// reply tells who the new one is. False when a setting could not be written.
bool ForgetMember();

// Back to an unknown member (tests).
void ResetState();

} // namespace Constants
