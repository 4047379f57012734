-- The English build's office messages, bulletin and memo.
UPDATE FZOAInfo SET SendSubject = 'Monthly meeting',
                    SendMsg = 'Monthly meeting on Friday at 3 pm in the meeting room; please bring this month''s purchase and sales reports.'
WHERE SendOperaterID = '001';
UPDATE FZOAInfo SET SendSubject = 'Re: Monthly meeting', SendMsg = 'Noted; the sales report comes to you by Thursday evening.'
WHERE SendOperaterID = '003';
UPDATE FZAffiche SET AfficheSubject = 'Month-end stocktake',
                     AfficheContent = 'Both warehouses are counted on the last working afternoon of the month; no receipts or issues after 3 pm that day.'
WHERE AfficheNo = '1111000001';
UPDATE FZMemory SET MemoryContent = 'Send the new price list to the main clients'
WHERE FZMemoryNo = '1111000001';
